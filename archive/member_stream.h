// One member of an open archive read as a file of its own: by pieces or from any position, deciphered
// with the archive's key, and decompressed whole at open when the archive stores it compressed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "archive/archive_context.h"
#include "platform/kit_plain_file.h"

// Lives inside its owner's storage; all zero before open and after close. The archive must stay open
// while the stream is (the open-file table holds a reference for it).
struct ArchiveFileStream {
    ArchiveContext* context;
    std::uint32_t dataAddress; // the member's entry, read once at open
    std::uint32_t dataSize;
    std::uint8_t* decoded; // the whole member when it is stored compressed, else none
    PlainFile* file;       // the stream's own file on the archive, for a stored member only
    std::int32_t eof;      // 1 after a read found nothing left
    std::int64_t position; // 0..dataSize
    std::int32_t asynchronous;
};

// 0, or -1 when the archive lacks the member, its file cannot be opened, memory runs out, or a compressed
// member does not decode to exactly its recorded size (the record is then all zero). Reads are always
// done at once, whatever `asynchronous` asks.
int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveContext* context, const char* memberPath,
                          int asynchronous);
// The bytes delivered: fewer than asked at the member's end, or when the archive file itself ends early.
std::size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* destination, std::size_t byteCount);
// Origin 1 from the position, 2 from the end, any other from the start; clamped to 0..dataSize. 0.
int SeekArchiveFileStream(ArchiveFileStream* stream, std::int64_t offset, int origin);
std::int64_t TellArchiveFileStream(ArchiveFileStream* stream);
int EofArchiveFileStream(ArchiveFileStream* stream);       // -1 once a read found the end, else 0
int CompleteDeferredStreamStep(ArchiveFileStream* stream); // 1: nothing is ever left pending
int CloseArchiveFileStream(ArchiveFileStream* stream);     // 0
