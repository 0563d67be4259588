// Reading and writing the archive records field by field.
#include "platform/archive/archive_format.h"

#include "platform/core/kit_core.h"

// Only forwards to the kit's KnownCharSetFromCodePage, so archive names and the rest of the kit
// use one mapping.
int ArchiveCharSetFromCodePage(std::uint32_t codePage) {
    return KnownCharSetFromCodePage(codePage);
}

// Fixed offsets: magic at 0, version at 2, then five 32-bit fields from 4 to 20. The version is
// read before the code page because it decides whether the field at 24 exists.
void LoadArchiveHeader(const std::uint8_t* bytes, ArchiveHeader* out) {
    out->magic = LoadLe16(bytes);
    out->version = LoadLe16(bytes + 2);
    out->tableSize = LoadLe32(bytes + 4);
    out->dataStart = LoadLe32(bytes + 8);
    out->tableOffset = LoadLe32(bytes + 12);
    out->fileTableOffset = LoadLe32(bytes + 16);
    out->directoryTableOffset = LoadLe32(bytes + 20);
    out->codePage = out->version >= 4 ? LoadLe32(bytes + 24) : 0;
}

// Writes the same layout LoadArchiveHeader reads; below version 4 only 24 bytes are written, so a
// 24-byte buffer is enough there.
void StoreArchiveHeader(const ArchiveHeader& header, std::uint8_t* bytes) {
    StoreLe16(bytes, header.magic);
    StoreLe16(bytes + 2, header.version);
    StoreLe32(bytes + 4, header.tableSize);
    StoreLe32(bytes + 8, header.dataStart);
    StoreLe32(bytes + 12, header.tableOffset);
    StoreLe32(bytes + 16, header.fileTableOffset);
    StoreLe32(bytes + 20, header.directoryTableOffset);
    if (header.version >= 4) StoreLe32(bytes + 24, header.codePage);
}

// The version sets the entry size. Before version 2 the entry ends at byte 40 and compressedSize
// is set to kArchiveStoredPlain, the value XorTree tests to tell a stored member from a compressed
// one.
ArchiveFileEntry LoadArchiveFileEntry(const std::uint8_t* entry, unsigned version) {
    ArchiveFileEntry out;
    out.nameOffset = LoadLe32(entry);
    out.attributes = LoadLe32(entry + 4);
    out.creationTime = LoadLe64(entry + 8);
    out.lastAccessTime = LoadLe64(entry + 16);
    out.lastWriteTime = LoadLe64(entry + 24);
    out.dataAddress = LoadLe32(entry + 32);
    out.dataSize = LoadLe32(entry + 36);
    out.compressedSize = version >= 2 ? LoadLe32(entry + 40) : kArchiveStoredPlain;
    return out;
}

void StoreArchiveFileEntry(const ArchiveFileEntry& entry, unsigned version, std::uint8_t* out) {
    StoreLe32(out, entry.nameOffset);
    StoreLe32(out + 4, entry.attributes);
    StoreLe64(out + 8, entry.creationTime);
    StoreLe64(out + 16, entry.lastAccessTime);
    StoreLe64(out + 24, entry.lastWriteTime);
    StoreLe32(out + 32, entry.dataAddress);
    StoreLe32(out + 36, entry.dataSize);
    if (version >= 2) StoreLe32(out + 40, entry.compressedSize);
}

// Four 32-bit fields in the order reserved, parentOffset, entryCount, firstEntryOffset, filling
// the 16 bytes of kArchiveDirectoryRecordSize.
ArchiveDirectoryRecord LoadArchiveDirectoryRecord(const std::uint8_t* record) {
    return ArchiveDirectoryRecord{LoadLe32(record), LoadLe32(record + 4), LoadLe32(record + 8),
                                  LoadLe32(record + 12)};
}

void StoreArchiveDirectoryRecord(const ArchiveDirectoryRecord& record, std::uint8_t* out) {
    StoreLe32(out, record.reserved);
    StoreLe32(out + 4, record.parentOffset);
    StoreLe32(out + 8, record.entryCount);
    StoreLe32(out + 12, record.firstEntryOffset);
}
