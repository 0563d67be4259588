// An open archive: its header copy, its key, and its tables in memory. Handed around by address and
// copied only whole while nothing points into it.
#pragma once
#include <cstdint>

#include "platform/archive/archive_key.h"
#include "platform/archive/internal/archive_paths.h"
#include "platform/core/kit_plain_file.h"

// The module name the archive reader gives the kit's allocator and locks.
constexpr const char* kArchiveModuleName = "RuZuzided_";

struct ArchiveContext {
    // Header copy, deciphered.
    std::uint16_t magic;
    std::uint16_t version;
    std::uint32_t tableSize;
    std::uint32_t dataStart;
    std::uint32_t tableOffset;
    std::uint32_t fileTableOffset;
    std::uint32_t directoryTableOffset;
    std::uint32_t codePage;

    std::int32_t charSetCode;       // 0 to 4, from codePage
    PlainFile* file;                // streaming archives: the archive file, open only while it opens
    std::uint8_t* image;            // archives held in memory: the caller's image
    std::uint8_t* tableRegion;      // tableSize bytes: owned (streaming) or inside image
    std::uint8_t* fileTable;        // tableRegion + fileTableOffset
    std::uint8_t* directoryTable;   // tableRegion + directoryTableOffset; the root record
    std::uint8_t* nameTable;        // tableRegion
    std::uint8_t* currentDirectory; // where relative lookups start; the root after opening
    // The archive file as found on disk (its letter case may differ from the path it was opened by);
    // member streams open their own file on it.
    char path[kFullPathSize];
    ArchiveKey key;
    std::int32_t inMemory;
    std::int32_t imageSize;
    // Bytes of the archive file (streaming) or image (in memory); every stored member lies inside.
    std::uint64_t archiveSize;
};

// Why an archive, or a member of one, could not be had, so that a message can say which it was.
enum class ArchiveFault {
    kNone,
    kNotThere,   // no archive file; no such member
    kDamaged,    // there, but its bytes do not make an archive or do not decode to the member
    kNoMemory,   // there, but memory to read it ran out
    kUnreadable, // the archive file could not be opened again for the member (errno tells why)
};

// Sets every field to zero. 0.
int ClearArchiveContext(ArchiveContext* context);
struct ArchiveHeader;
// Takes the header fields, deciphered, into the context's copy, with the character set of its code page.
void SetArchiveContextHeader(ArchiveContext* context, const ArchiveHeader& header);
// True while the context holds its tables (streaming), an image (in memory), or a file while opening.
inline bool IsArchiveOpen(const ArchiveContext* context) {
    return context->file != nullptr || context->image != nullptr || context->tableRegion != nullptr;
}
