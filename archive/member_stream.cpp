#include "archive/member_stream.h"

#include <cstring>

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_lz.h"
#include "archive/archive_names.h"
#include "platform/kit_core.h"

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

// Reads, deciphers and decodes a compressed member whole. False when any of it is missing or the block
// does not decode to exactly the member's recorded size. The block's own header is checked against that
// size before the output is allocated, so a damaged entry cannot ask for memory its block never fills.
bool DecodeCompressedMember(ArchiveFileStream* stream, PlainFile* file, std::uint32_t compressedSize) {
    if (compressedSize < kArchiveLzHeaderSize) return false;
    auto* raw = static_cast<std::uint8_t*>(AllocateKitMemory(compressedSize, kModule, __LINE__));
    bool ok = raw != nullptr && PlainFileSeek(file, MemberFileOffset(stream, 0), 0) == 0 &&
              PlainFileRead(raw, 1, compressedSize, file) == compressedSize;
    std::uint8_t* decoded = nullptr;
    if (ok) {
        XorWithArchiveKey(raw, compressedSize, MemberKeyPosition(stream, 0), &stream->context->key);
        ok = DecodeArchiveLzBounded(raw, compressedSize, nullptr, 0) ==
             static_cast<std::int64_t>(stream->dataSize);
    }
    if (ok) {
        decoded = static_cast<std::uint8_t*>(AllocateKitMemory(stream->dataSize, kModule, __LINE__));
        ok = decoded != nullptr && DecodeArchiveLzBounded(raw, compressedSize, decoded, stream->dataSize) ==
                                       static_cast<std::int64_t>(stream->dataSize);
    }
    FreeKitMemory(raw);
    if (!ok) {
        FreeKitMemory(decoded);
        return false;
    }
    stream->decoded = decoded;
    return true;
}

} // namespace

int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveContext* context, const char* memberPath,
                          int asynchronous) {
    if (stream == nullptr) return -1;
    std::memset(stream, 0, sizeof(*stream));
    if (context == nullptr || memberPath == nullptr) return -1;
    const std::uint8_t* entryBytes = FindFileEntry(context, memberPath);
    if (entryBytes == nullptr) return -1;
    const ArchiveFileEntry entry = LoadArchiveFileEntry(entryBytes, context->version);
    if (context->version >= 2 && entry.compressedSize != kArchiveStoredPlain &&
        static_cast<std::uint64_t>(context->dataStart) + entry.dataAddress + entry.compressedSize >
            context->archiveSize) {
        return -1; // the block would run past the archive's end
    }
    PlainFile* file = PlainFileOpen(context->path, 0, 1, 0);
    if (file == nullptr) return -1;
    stream->context = context;
    stream->dataAddress = entry.dataAddress;
    stream->dataSize = entry.dataSize;
    stream->asynchronous = asynchronous;
    if (context->version < 2 || entry.compressedSize == kArchiveStoredPlain) {
        stream->file = file;
        return 0;
    }
    // A compressed member is decoded whole here; its reads are memory copies, so its file is let go
    // at once rather than held for the life of the stream.
    const bool decoded = DecodeCompressedMember(stream, file, entry.compressedSize);
    PlainFileClose(file);
    if (!decoded) {
        std::memset(stream, 0, sizeof(*stream));
        return -1;
    }
    return 0;
}

std::size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* destination, std::size_t byteCount) {
    if (stream == nullptr || stream->context == nullptr || stream->eof) return 0;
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
        if (PlainFileTell(stream->file) != offset) PlainFileSeek(stream->file, offset, 0);
        // Bytes are read singly so that an archive file that ends early still yields what it holds,
        // and only those bytes are deciphered and reported.
        delivered = PlainFileRead(destination, 1, wanted, stream->file);
        XorWithArchiveKey(static_cast<std::uint8_t*>(destination), delivered,
                          MemberKeyPosition(stream, stream->position), &stream->context->key);
        if (delivered < wanted) stream->eof = 1;
    }
    stream->position += static_cast<std::int64_t>(delivered);
    return delivered;
}

int SeekArchiveFileStream(ArchiveFileStream* stream, std::int64_t offset, int origin) {
    if (stream == nullptr || stream->context == nullptr) return 0;
    // Every operand fits in 64 bits with room to spare: offsets are 64-bit, positions and sizes 32-bit.
    std::int64_t target = offset;
    if (origin == 1) {
        target = offset > INT64_MAX - stream->position ? INT64_MAX : offset + stream->position;
    } else if (origin == 2) {
        target = offset > INT64_MAX - stream->dataSize ? INT64_MAX : offset + stream->dataSize;
    }
    if (target < 0) target = 0;
    if (target > static_cast<std::int64_t>(stream->dataSize)) target = stream->dataSize;
    stream->position = target;
    stream->eof = 0;
    return 0;
}

std::int64_t TellArchiveFileStream(ArchiveFileStream* stream) {
    return stream == nullptr ? -1 : stream->position;
}

int EofArchiveFileStream(ArchiveFileStream* stream) {
    return (stream != nullptr && stream->eof) ? -1 : 0;
}

int CompleteDeferredStreamStep(ArchiveFileStream* /*stream*/) {
    return 1;
}

int CloseArchiveFileStream(ArchiveFileStream* stream) {
    if (stream == nullptr) return 0;
    FreeKitMemory(stream->decoded);
    if (stream->file != nullptr) PlainFileClose(stream->file);
    std::memset(stream, 0, sizeof(*stream));
    return 0;
}
