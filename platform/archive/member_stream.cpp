#include "platform/archive/internal/member_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_key.h"
#include "platform/archive/archive_lz.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/core/kit_core.h"

namespace {

constexpr const char* kModule = "RuZuzided_";

std::int64_t MemberFileOffset(const ArchiveFileStream* stream, std::int64_t memberPosition) {
    return static_cast<std::int64_t>(stream->context->dataStart) + stream->dataAddress + memberPosition;
}

// The key position of member bytes at `memberPosition`: their file offset, or in version 5 the member's
// size plus their position (the stored bytes are keyed from the member's size onwards).
std::uint32_t MemberKeyPosition(const ArchiveFileStream* stream, std::int64_t memberPosition) {
    const std::int64_t position = stream->context->version >= 5
                                      ? static_cast<std::int64_t>(stream->dataSize) + memberPosition
                                      : MemberFileOffset(stream, memberPosition);
    return static_cast<std::uint32_t>(position % 12);
}

// Deciphers and decodes a compressed block held in `raw` into the stream's decoded buffer: kNone, or
// kDamaged when the block does not decode to exactly the member's recorded size, kNoMemory when its room
// cannot be had. The block's own header is checked against that size before the output is allocated, so
// a damaged entry cannot ask for memory its block never fills.
ArchiveFault DecodeRawBlock(ArchiveFileStream* stream, std::uint8_t* raw) {
    XorWithArchiveKey(raw, stream->compressedSize, MemberKeyPosition(stream, 0), &stream->context->key);
    if (DecodeArchiveLzBounded(raw, stream->compressedSize, nullptr, 0) !=
        static_cast<std::int64_t>(stream->dataSize))
        return ArchiveFault::kDamaged;
    auto* decoded = static_cast<std::uint8_t*>(AllocateKitMemory(stream->dataSize, kModule, __LINE__));
    if (decoded == nullptr) return ArchiveFault::kNoMemory;
    if (DecodeArchiveLzBounded(raw, stream->compressedSize, decoded, stream->dataSize) !=
        static_cast<std::int64_t>(stream->dataSize)) {
        FreeKitMemory(decoded);
        return ArchiveFault::kDamaged;
    }
    stream->decoded = decoded;
    return ArchiveFault::kNone;
}

// Reads the compressed block whole into a new raw buffer; none when memory runs out (kNoMemory) or the
// file holds fewer bytes than the block (kDamaged).
std::uint8_t* ReadRawBlock(ArchiveFileStream* stream, PlainFile* file, ArchiveFault* fault) {
    auto* raw = static_cast<std::uint8_t*>(AllocateKitMemory(stream->compressedSize, kModule, __LINE__));
    *fault = ArchiveFault::kNoMemory;
    if (raw == nullptr) return nullptr;
    if (PlainFileSeek(file, MemberFileOffset(stream, 0), kSeekFromStart) != 0 ||
        PlainFileRead(raw, 1, stream->compressedSize, file) != stream->compressedSize) {
        FreeKitMemory(raw);
        *fault = ArchiveFault::kDamaged;
        return nullptr;
    }
    *fault = ArchiveFault::kNone;
    return raw;
}

// Every operation but the idle check brings the stream back to nothing pending, waiting if it must.
void FinishPendingStep(ArchiveFileStream* stream) {
    while (CompleteDeferredStreamStep(stream) == 0) ::usleep(1000);
}

} // namespace

int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveContext* context, const char* memberPath,
                          int asynchronous, ArchiveFault* fault) {
    ArchiveFault ignored;
    if (fault == nullptr) fault = &ignored;
    *fault = ArchiveFault::kNotThere;
    if (stream == nullptr) return -1;
    std::memset(stream, 0, sizeof(*stream));
    if (context == nullptr || memberPath == nullptr) return -1;
    const std::uint8_t* entryBytes = FindFileEntry(context, memberPath);
    if (entryBytes == nullptr) return -1;
    const ArchiveFileEntry entry = LoadArchiveFileEntry(entryBytes, context->version);
    const bool compressed = context->version >= 2 && entry.compressedSize != kArchiveStoredPlain;
    *fault = ArchiveFault::kDamaged;
    if (compressed &&
        static_cast<std::uint64_t>(context->dataStart) + entry.dataAddress + entry.compressedSize >
            context->archiveSize) {
        return -1; // the block would run past the archive's end
    }
    if (compressed && entry.compressedSize < kArchiveLzHeaderSize) return -1;
    PlainFile* file = PlainFileOpen(context->path, 0, 1, 0);
    if (file == nullptr) {
        *fault = errno == ENOMEM ? ArchiveFault::kNoMemory : ArchiveFault::kUnreadable;
        return -1;
    }
    stream->context = context;
    stream->dataAddress = entry.dataAddress;
    stream->dataSize = entry.dataSize;
    stream->compressedSize = compressed ? entry.compressedSize : kArchiveStoredPlain;
    stream->asynchronous = asynchronous != 0 ? 1 : 0;
    *fault = ArchiveFault::kNone;
    if (!compressed) {
        stream->file = file;
        return 0;
    }
    std::uint8_t* raw = ReadRawBlock(stream, file, fault);
    if (raw != nullptr && stream->asynchronous) {
        // The file stays with the stream until the pending step has seen it idle.
        stream->file = file;
        stream->raw = raw;
        stream->pendingFileOffset = static_cast<std::uint64_t>(MemberFileOffset(stream, 0));
        stream->pendingStep = 1;
        return 0;
    }
    // A compressed member is decoded whole here; its reads are memory copies, so its file is let go
    // at once rather than held for the life of the stream.
    if (raw != nullptr) *fault = DecodeRawBlock(stream, raw);
    FreeKitMemory(raw);
    PlainFileClose(file);
    if (*fault != ArchiveFault::kNone) {
        std::memset(stream, 0, sizeof(*stream));
        return -1;
    }
    return 0;
}

int CompleteDeferredStreamStep(ArchiveFileStream* stream) {
    if (stream == nullptr || !stream->asynchronous) return 1;
    if (stream->pendingStep != 1 && stream->pendingStep != 2) return 1;
    if (PlainFileIsIdle(stream->file) == 0) return 0;
    if (stream->pendingStep == 1) {
        // A block that does not decode leaves an empty member rather than bytes nobody wrote.
        if (DecodeRawBlock(stream, stream->raw) != ArchiveFault::kNone) {
            stream->dataSize = 0;
            stream->position = 0;
        }
        FreeKitMemory(stream->raw);
        stream->raw = nullptr;
        PlainFileClose(stream->file);
        stream->file = nullptr;
    } else {
        const std::int64_t memberPosition =
            static_cast<std::int64_t>(stream->pendingFileOffset) - MemberFileOffset(stream, 0);
        XorWithArchiveKey(stream->pendingDestination, stream->pendingLength,
                          MemberKeyPosition(stream, memberPosition), &stream->context->key);
        stream->pendingDestination = nullptr;
        stream->pendingLength = 0;
    }
    stream->pendingStep = 0;
    return 1;
}

std::size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* destination, std::size_t byteCount) {
    if (stream == nullptr || stream->context == nullptr) return 0;
    FinishPendingStep(stream);
    if (stream->eof) return 0;
    const std::int64_t left = static_cast<std::int64_t>(stream->dataSize) - stream->position;
    if (left <= 0) {
        stream->eof = 1;
        return 0;
    }
    const std::size_t wanted =
        byteCount < static_cast<std::uint64_t>(left) ? byteCount : static_cast<std::size_t>(left);
    if (wanted == 0) return 0;
    std::size_t delivered = wanted;
    if (stream->decoded != nullptr) {
        std::memcpy(destination, stream->decoded + stream->position, wanted);
    } else {
        const std::int64_t offset = MemberFileOffset(stream, stream->position);
        if (PlainFileTell(stream->file) != offset) PlainFileSeek(stream->file, offset, kSeekFromStart);
        // Bytes are read singly so that an archive file that ends early still yields what it holds,
        // and only those bytes are deciphered and reported.
        delivered = PlainFileRead(destination, 1, wanted, stream->file);
        if (stream->asynchronous && delivered != 0) {
            stream->pendingFileOffset = static_cast<std::uint64_t>(offset);
            stream->pendingDestination = static_cast<std::uint8_t*>(destination);
            stream->pendingLength = delivered;
            stream->pendingStep = 2;
        } else {
            XorWithArchiveKey(static_cast<std::uint8_t*>(destination), delivered,
                              MemberKeyPosition(stream, stream->position), &stream->context->key);
        }
        if (delivered < wanted) stream->eof = 1;
    }
    stream->position += static_cast<std::int64_t>(delivered);
    return delivered;
}

int SeekArchiveFileStream(ArchiveFileStream* stream, std::int64_t offset, int origin) {
    if (stream == nullptr || stream->context == nullptr) return 0;
    FinishPendingStep(stream);
    // Every operand fits in 64 bits with room to spare: offsets are 64-bit, positions and sizes 32-bit.
    std::int64_t target = offset;
    if (origin == kSeekFromCurrent) {
        target = offset > INT64_MAX - stream->position ? INT64_MAX : offset + stream->position;
    } else if (origin == kSeekFromEnd) {
        target = offset > INT64_MAX - stream->dataSize ? INT64_MAX : offset + stream->dataSize;
    }
    if (target < 0) target = 0;
    if (target > static_cast<std::int64_t>(stream->dataSize)) target = stream->dataSize;
    stream->position = target;
    stream->eof = 0;
    return 0;
}

std::int64_t TellArchiveFileStream(ArchiveFileStream* stream) {
    if (stream == nullptr) return -1;
    FinishPendingStep(stream);
    return stream->position;
}

int EofArchiveFileStream(ArchiveFileStream* stream) {
    if (stream == nullptr) return 0;
    FinishPendingStep(stream);
    return stream->eof ? -1 : 0;
}

int CloseArchiveFileStream(ArchiveFileStream* stream) {
    if (stream == nullptr) return 0;
    FinishPendingStep(stream);
    FreeKitMemory(stream->decoded);
    FreeKitMemory(stream->raw);
    if (stream->file != nullptr) PlainFileClose(stream->file);
    std::memset(stream, 0, sizeof(*stream));
    return 0;
}
