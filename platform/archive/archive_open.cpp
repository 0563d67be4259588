// Streaming open and close. Only the header and the table region are read; members are read later
// through their own file objects on the same path.
#include "platform/archive/internal/archive_open.h"

#include "platform/archive/archive_format.h"
#include "platform/archive/internal/archive_memory.h"
#include "platform/archive/internal/archive_validation.h"
#include "platform/core/kit_core.h"

#include <cstring>

namespace {

// Drops the file and the table buffer of a failed open; the header copy, path and key stay.
int FailStreamingOpen(ArchiveContext* context, ArchiveFault* fault,
                      ArchiveFault why = ArchiveFault::kDamaged) {
    if (fault != nullptr) *fault = why;
    if (context->file != nullptr) PlainFileClose(context->file);
    context->file = nullptr;
    FreeKitMemory(context->tableRegion);
    context->tableRegion = nullptr;
    context->fileTable = nullptr;
    context->directoryTable = nullptr;
    context->nameTable = nullptr;
    context->currentDirectory = nullptr;
    return -1;
}

} // namespace

int OpenArchiveStreaming(ArchiveContext* context, const char* path, const char* keyString,
                         ArchiveFault* fault) {
    if (fault != nullptr) *fault = ArchiveFault::kNotThere;
    if (context == nullptr || path == nullptr || IsArchiveOpen(context)) return -1;
    if (std::strlen(path) >= sizeof(context->path)) return -1;
    context->magic = 0;
    context->version = 0;
    context->tableSize = context->dataStart = context->tableOffset = 0;
    context->fileTableOffset = context->directoryTableOffset = context->codePage = 0;

    // The spelling found on disk is kept, so that member streams open the file at once rather than
    // looking for it in another letter case again.
    context->file = PlainFileOpenListed(path, context->path, sizeof(context->path));
    if (context->file == nullptr) return -1;
    DeriveArchiveKey(keyString, &context->key);

    std::uint8_t bytes[28] = {};
    if (ReadDecrypted(context->file, 0, bytes, kArchiveHeaderPrefixSize, &context->key) != 0)
        return FailStreamingOpen(context, fault);
    if (LoadLe16(bytes) != kArchiveMagic) {
        MakeFallbackArchiveKey(&context->key);
        PlainFileSeek(context->file, 0, kSeekFromStart);
        if (ReadDecrypted(context->file, 0, bytes, kArchiveHeaderPrefixSize, &context->key) != 0)
            return FailStreamingOpen(context, fault);
        if (LoadLe16(bytes) != kArchiveMagic) return FailStreamingOpen(context, fault);
    }
    const std::uint16_t version = LoadLe16(bytes + 2);
    if (version > kArchiveMaxVersion) return FailStreamingOpen(context, fault);
    const std::size_t headerSize = ArchiveHeaderSize(version);
    if (ReadDecrypted(context->file, 8, bytes + 8, headerSize - 8, &context->key) != 0)
        return FailStreamingOpen(context, fault);
    ArchiveHeader header;
    LoadArchiveHeader(bytes, &header);
    SetArchiveContextHeader(context, header);

    // The table region must be there in full: bytes that were never read are not deciphered and used.
    PlainFileSeek(context->file, 0, kSeekFromEnd);
    const std::int64_t fileSize = PlainFileTell(context->file);
    if (fileSize < 0 || header.tableSize == 0 ||
        static_cast<std::uint64_t>(header.tableOffset) + header.tableSize >
            static_cast<std::uint64_t>(fileSize))
        return FailStreamingOpen(context, fault);
    context->archiveSize = static_cast<std::uint64_t>(fileSize);

    context->tableRegion =
        static_cast<std::uint8_t*>(AllocateKitMemory(header.tableSize, kArchiveModuleName, __LINE__));
    if (context->tableRegion == nullptr) return FailStreamingOpen(context, fault, ArchiveFault::kNoMemory);
    PlainFileSeek(context->file, header.tableOffset, kSeekFromStart);
    const std::uint64_t tablePosition = version >= 5 ? 0 : header.tableOffset;
    if (ReadDecrypted(context->file, static_cast<std::int64_t>(tablePosition), context->tableRegion,
                      header.tableSize, &context->key) != 0)
        return FailStreamingOpen(context, fault);

    context->nameTable = context->tableRegion;
    context->fileTable = context->tableRegion + header.fileTableOffset;
    context->directoryTable = context->tableRegion + header.directoryTableOffset;
    context->currentDirectory = context->directoryTable;
    context->inMemory = 0;
    const int valid = ValidateArchiveTables(context);
    if (valid != 0)
        return FailStreamingOpen(context, fault,
                                 valid == -2 ? ArchiveFault::kNoMemory : ArchiveFault::kDamaged);
    // An open archive holds no descriptor: a game with many archives must not run out of them while
    // most archives sit idle. Member streams open their own file on the path.
    PlainFileClose(context->file);
    context->file = nullptr;
    if (fault != nullptr) *fault = ArchiveFault::kNone;
    return 0;
}

int CloseArchive(ArchiveContext* context) {
    if (context == nullptr || !IsArchiveOpen(context)) return 0;
    if (context->inMemory) {
        EncipherArchiveImageAgain(context);
    } else {
        if (context->file != nullptr) PlainFileClose(context->file);
        FreeKitMemory(context->tableRegion);
    }
    ClearArchiveContext(context);
    return 0;
}

int CloseAndClearArchive(ArchiveContext* context) {
    if (context == nullptr) return 0;
    CloseArchive(context);
    ClearArchiveContext(context);
    return 0;
}
