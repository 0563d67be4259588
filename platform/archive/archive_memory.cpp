// Opening an archive image in place. Every size is checked against the image before a byte is
// XORed, and a failure after deciphering enciphers again, so a refused image comes back unchanged.
#include "platform/archive/internal/archive_memory.h"

#include "platform/archive/archive_format.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_validation.h"
#include "platform/core/kit_core.h"

#include <climits>

namespace {

// The walk keeps its own stack, one level per directory from `top` down: trees may be as deep as paths
// allow, deeper than a recursion should go. Below kArchiveMaxDirectoryDepth nothing is walked; opened
// archives have no directory there.
void XorTree(ArchiveContext* context, const std::uint8_t* top) {
    struct Level {
        std::uint32_t directory; // offset in the directory table; the level of `top` does not use it
        std::uint32_t next;      // the next entry to visit
    };
    // One slot more than the cap, since depth runs from 0 up to kArchiveMaxDirectoryDepth
    // inclusive.
    Level levels[kArchiveMaxDirectoryDepth + 1];
    levels[0] = {0, 0};
    int depth = 0;
    while (depth >= 0) {
        Level& level = levels[depth];
        const std::uint8_t* directory = depth == 0 ? top : context->directoryTable + level.directory;
        // A level is finished once next passes its directory's entryCount. Popping below 0 ends
        // the walk.
        if (level.next >= LoadArchiveDirectoryRecord(directory).entryCount) {
            --depth;
            continue;
        }
        const ArchiveFileEntry entry =
            LoadArchiveFileEntry(ArchiveDirectoryEntry(context, directory, level.next++), context->version);
        if (entry.attributes & kArchiveDirectoryAttribute) {
            // A subdirectory entry's dataAddress is its offset in the directory table. It is
            // pushed and walked before the rest of this level.
            if (depth < kArchiveMaxDirectoryDepth) levels[++depth] = {entry.dataAddress, 0};
            continue;
        }
        if (entry.dataSize == 0) continue;
        // Compressed members are XORed over their stored bytes, plain ones over dataSize. The
        // cipher offset is the member's dataSize, not its address. XOR undoes itself, so this walk
        // both deciphers and enciphers.
        const std::uint32_t stored =
            entry.compressedSize != kArchiveStoredPlain ? entry.compressedSize : entry.dataSize;
        XorWithArchiveKey(context->image + context->dataStart + entry.dataAddress, stored, entry.dataSize,
                          &context->key);
    }
}

} // namespace

int XorFileDataTree(ArchiveContext* context, const std::uint8_t* directory) {
    // OpenArchiveFromMemory sets inMemory before calling, because a context without it is refused.
    // Before version 5 the data was deciphered with the whole image, so nothing is left to do.
    if (context == nullptr || !context->inMemory) return -1;
    if (context->version < 5) return 0;
    XorTree(context, directory);
    return 0;
}

int OpenArchiveFromMemory(ArchiveContext* context, void* image, std::size_t imageSize,
                          const char* keyString) {
    if (context == nullptr || image == nullptr || IsArchiveOpen(context)) return -1;
    // The size must fit the int32 imageSize field and hold the 8-byte prefix whose magic shows
    // which key applies.
    if (imageSize < kArchiveHeaderPrefixSize || imageSize > static_cast<std::size_t>(INT32_MAX)) return -1;
    std::uint8_t* bytes = static_cast<std::uint8_t*>(image);
    DeriveArchiveKey(keyString, &context->key);
    context->codePage = 0;

    std::uint8_t header[28] = {};
    CopyBytes(header, bytes, kArchiveHeaderPrefixSize);
    XorWithArchiveKey(header, kArchiveHeaderPrefixSize, 0, &context->key);
    // The derived key is tried first, then the fallback. The key that yields the magic stays in
    // the context for every later XOR.
    if (LoadLe16(header) != kArchiveMagic) {
        MakeFallbackArchiveKey(&context->key);
        CopyBytes(header, bytes, kArchiveHeaderPrefixSize);
        XorWithArchiveKey(header, kArchiveHeaderPrefixSize, 0, &context->key);
        if (LoadLe16(header) != kArchiveMagic) return -1;
    }
    const std::uint16_t version = LoadLe16(header + 2);
    if (version > kArchiveMaxVersion) return -1;
    const std::size_t headerSize = ArchiveHeaderSize(version);
    // Only the prefix was known to fit; the whole header for this version must fit as well.
    if (imageSize < headerSize) return -1;
    // The header is read from a deciphered copy so that nothing in place changes before the checks.
    CopyBytes(header, bytes, headerSize);
    XorWithArchiveKey(header, headerSize, 0, &context->key);
    ArchiveHeader parsed;
    LoadArchiveHeader(header, &parsed);
    // The sum is taken in 64 bits, so a large offset plus size cannot wrap past the check.
    if (parsed.tableSize == 0 ||
        static_cast<std::uint64_t>(parsed.tableOffset) + parsed.tableSize > imageSize)
        return -1;

    SetArchiveContextHeader(context, parsed);

    std::uint8_t* tableRegion = bytes + parsed.tableOffset;
    // Before version 5 the whole image is one cipher stream from offset 0, tables and data alike.
    // From version 5 only the table region is deciphered here, keyed from its own start; the file
    // data follows through XorFileDataTree.
    if (version < 5) {
        XorWithArchiveKey(bytes, imageSize, 0, &context->key);
    } else {
        XorWithArchiveKey(tableRegion, parsed.tableSize, 0, &context->key);
    }
    context->tableRegion = tableRegion;
    context->nameTable = tableRegion;
    context->fileTable = tableRegion + parsed.fileTableOffset;
    context->directoryTable = tableRegion + parsed.directoryTableOffset;
    context->currentDirectory = context->directoryTable;
    context->archiveSize = imageSize;
    // The pointers are set first because validation reads through them. On refusal the same XOR
    // restores the image and the table pointers are cleared, while the header fields copied above
    // stay in the context.
    if (ValidateArchiveTables(context) != 0) {
        if (version < 5) {
            XorWithArchiveKey(bytes, imageSize, 0, &context->key);
        } else {
            XorWithArchiveKey(tableRegion, parsed.tableSize, 0, &context->key);
        }
        context->tableRegion = context->nameTable = context->fileTable = nullptr;
        context->directoryTable = context->currentDirectory = nullptr;
        return -1;
    }
    // inMemory has to be set before XorFileDataTree runs.
    context->image = bytes;
    context->imageSize = static_cast<std::int32_t>(imageSize);
    context->inMemory = 1;
    XorFileDataTree(context, context->directoryTable);
    return 0;
}

void EncipherArchiveImageAgain(ArchiveContext* context) {
    // Reverses opening. For version 5 the data tree is walked while the tables can still be read,
    // and only then are the tables enciphered.
    if (context->version < 5) {
        XorWithArchiveKey(context->image, static_cast<std::size_t>(context->imageSize), 0, &context->key);
        return;
    }
    XorFileDataTree(context, context->directoryTable);
    XorWithArchiveKey(context->tableRegion, context->tableSize, 0, &context->key);
}

void* GetArchiveImage(const ArchiveContext* context) {
    return (context != nullptr && context->inMemory) ? context->image : nullptr;
}

int GetFileDataLocation(ArchiveContext* context, const char* path, std::uint32_t* offset,
                        std::uint32_t* size) {
    if (context == nullptr || path == nullptr || !IsArchiveOpen(context)) return -1;
    const std::uint8_t* bytes = FindFileEntry(context, path);
    if (bytes == nullptr) return -1;
    const ArchiveFileEntry entry = LoadArchiveFileEntry(bytes, context->version);
    // offset counts from the image's start, dataStart plus the member's dataAddress. size is the
    // decompressed dataSize, not the stored size, and either pointer may be null.
    if (offset != nullptr) *offset = context->dataStart + entry.dataAddress;
    if (size != nullptr) *size = entry.dataSize;
    return 0;
}
