// One member of an open archive read as a file of its own: by pieces or from any position, deciphered
// with the archive's key, and decompressed whole at open when the archive stores it compressed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/archive/internal/archive_context.h"
#include "platform/core/kit_plain_file.h"

// Lives inside its owner's storage; all zero before open and after close. The archive must stay open
// while the stream is (the open-file table holds a reference for it).
//
// Deferred mode (asynchronous 1): the key and decompression work on bytes the stream has read moves
// out of the operation that read them into the next operation on the stream, or into an idle check.
// Opening a compressed member reads its block into `raw` and leaves step 1 pending; a read of a stored
// member reads raw bytes into the caller's buffer and leaves step 2 pending for them.
struct ArchiveFileStream {
    ArchiveContext* context;
    std::uint32_t dataAddress; // the member's entry, read once at open
    std::uint32_t dataSize;
    std::uint32_t compressedSize; // the block's length; kArchiveStoredPlain for a stored member
    std::uint8_t* decoded;        // the whole member when it is stored compressed, else none
    std::uint8_t* raw;            // the compressed block while its deciphering and decoding wait
    PlainFile* file;              // the stream's own file on the archive, while it still reads from it
    std::int32_t eof;             // 1 after a read found nothing left
    std::int64_t position;        // 0..dataSize
    std::int32_t asynchronous;
    std::int32_t pendingStep;         // 0 none, 1 the block awaits work, 2 the last read awaits deciphering
    std::uint64_t pendingFileOffset;  // archive file offset of the bytes read last
    std::uint8_t* pendingDestination; // the caller's buffer of a read whose deciphering waits
    std::size_t pendingLength;        // the length of that read
};

// 0, or -1 when the archive lacks the member, its file cannot be opened, memory runs out, or a compressed
// member runs past the archive's end or does not decode to exactly its recorded size (the record is then
// all zero). `fault` (or none) tells which: kNotThere, kUnreadable (errno is the system's reason),
// kNoMemory or kDamaged. In deferred mode the block is decoded later, and one that does not decode
// leaves the member empty.
int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveContext* context, const char* memberPath,
                          int asynchronous, ArchiveFault* fault = nullptr);
// The bytes delivered: fewer than asked at the member's end, or when the archive file itself ends early.
// In deferred mode they hold their final values only after the next operation or an idle check of 1.
std::size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* destination, std::size_t byteCount);
// kSeekFromCurrent from the position, kSeekFromEnd from the end, any other origin from the start;
// clamped to 0..dataSize. 0.
int SeekArchiveFileStream(ArchiveFileStream* stream, std::int64_t offset, int origin);
std::int64_t TellArchiveFileStream(ArchiveFileStream* stream);
int EofArchiveFileStream(ArchiveFileStream* stream); // -1 once a read found the end, else 0
// Finishes a pending step: 1 when nothing is pending any more, 0 while the step must still wait for
// the stream's file. Never waits itself.
int CompleteDeferredStreamStep(ArchiveFileStream* stream);
int CloseArchiveFileStream(ArchiveFileStream* stream); // 0
