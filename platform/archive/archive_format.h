// The archive file format: header, name records, file entries and directory records, read from their
// little-endian bytes (never through casts, since records lie at any byte offset).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/kit_byte_order.h"

constexpr std::uint16_t kArchiveMagic = 0x5844; // "DX"
constexpr std::uint16_t kArchiveMaxVersion = 5;
constexpr std::uint32_t kArchiveDirectoryAttribute = 0x10;
constexpr std::uint32_t kArchiveStoredPlain = 0xFFFFFFFFu; // compressedSize of a stored file
constexpr std::uint32_t kArchiveNoParent = 0xFFFFFFFFu;    // parentOffset of the root
constexpr std::size_t kArchiveDirectoryRecordSize = 16;
constexpr std::size_t kArchiveHeaderPrefixSize = 8; // magic, version, tableSize

struct ArchiveHeader {
    std::uint16_t magic;
    std::uint16_t version;
    std::uint32_t tableSize;
    std::uint32_t dataStart;
    std::uint32_t tableOffset;
    std::uint32_t fileTableOffset;
    std::uint32_t directoryTableOffset;
    std::uint32_t codePage; // 0 in versions 0 to 3
};

// The fixed part of a name record; upperName follows at +4, then the name as stored.
struct ArchiveNameRecord {
    std::uint16_t nameUnits;
    std::uint16_t checksum;
};

struct ArchiveFileEntry {
    std::uint32_t nameOffset;
    std::uint32_t attributes;
    std::uint64_t creationTime;
    std::uint64_t lastAccessTime;
    std::uint64_t lastWriteTime;
    std::uint32_t dataAddress;
    std::uint32_t dataSize;
    std::uint32_t compressedSize; // kArchiveStoredPlain in versions 0 and 1
};

struct ArchiveDirectoryRecord {
    std::uint32_t reserved;
    std::uint32_t parentOffset;
    std::uint32_t entryCount;
    std::uint32_t firstEntryOffset;
};

// 24 bytes in versions 0 to 3, 28 from version 4 (with the code page).
inline std::size_t ArchiveHeaderSize(unsigned version) {
    return version >= 4 ? 28 : 24;
}
// 40 bytes in versions 0 and 1, 44 from version 2 (with the compressed size).
inline std::size_t ArchiveEntrySize(unsigned version) {
    return version >= 2 ? 44 : 40;
}
// The character-set code of the names: 932 -> 1, 949 -> 2, 950 -> 3, 936 -> 4, anything else 0.
int ArchiveCharSetFromCodePage(std::uint32_t codePage);

// Header fields from deciphered bytes; bytes holds ArchiveHeaderSize(version) bytes once the first
// 8 are known (the code page is read only from version 4).
void LoadArchiveHeader(const std::uint8_t* bytes, ArchiveHeader* out);
void StoreArchiveHeader(const ArchiveHeader& header, std::uint8_t* bytes);
ArchiveFileEntry LoadArchiveFileEntry(const std::uint8_t* entry, unsigned version);
void StoreArchiveFileEntry(const ArchiveFileEntry& entry, unsigned version, std::uint8_t* out);
ArchiveDirectoryRecord LoadArchiveDirectoryRecord(const std::uint8_t* record);
void StoreArchiveDirectoryRecord(const ArchiveDirectoryRecord& record, std::uint8_t* out);
