// An archive image built to make open-time checks slow: every file entry of its root points at one
// name record whose stored name runs on for many bytes before its terminating zero. A check that
// searches for that zero anew for every entry, without a bound, costs entries x run length.
// Header-only, so that the tests, the benchmarks and the seed generator share it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_key.h"

namespace hostile_archive {

// A version 5 archive enciphered with the fallback key (it opens with no key string), whose table
// region is `tableSize` bytes: the name record at offset 0 with `nameRun` bytes of stored name before
// its zero, the root directory record, and as many 44-byte entries as fit in the rest.
inline std::vector<std::uint8_t> NameTableImage(std::size_t tableSize, std::size_t nameRun) {
    constexpr std::size_t kHeader = 28;
    constexpr std::size_t kEntry = 44;
    const std::size_t nameRecord = 4 + 4 + nameRun + 1; // units, checksum, "A\0\0\0", the long name
    const std::size_t directoryOffset = nameRecord;
    const std::size_t fileTableOffset = directoryOffset + kArchiveDirectoryRecordSize;
    const std::size_t entries = tableSize > fileTableOffset ? (tableSize - fileTableOffset) / kEntry : 0;
    const std::size_t used = fileTableOffset + entries * kEntry;

    std::vector<std::uint8_t> table(used, 0);
    StoreLe16(table.data(), 1);       // one unit of upper-case name
    StoreLe16(table.data() + 2, 'A'); // its checksum
    table[4] = 'A';
    for (std::size_t i = 0; i < nameRun; ++i) table[8 + i] = 'a';
    ArchiveDirectoryRecord root{0, kArchiveNoParent, static_cast<std::uint32_t>(entries),
                                static_cast<std::uint32_t>(0)};
    StoreArchiveDirectoryRecord(root, table.data() + directoryOffset);
    for (std::size_t i = 0; i < entries; ++i) {
        ArchiveFileEntry entry{};
        entry.nameOffset = 0;
        entry.compressedSize = kArchiveStoredPlain; // empty stored files: nothing to place
        StoreArchiveFileEntry(entry, 5, table.data() + fileTableOffset + i * kEntry);
    }

    ArchiveHeader header{};
    header.magic = kArchiveMagic;
    header.version = 5;
    header.tableSize = static_cast<std::uint32_t>(used);
    header.dataStart = kHeader;
    header.tableOffset = kHeader;
    header.fileTableOffset = static_cast<std::uint32_t>(fileTableOffset);
    header.directoryTableOffset = static_cast<std::uint32_t>(directoryOffset);
    header.codePage = 932;
    std::vector<std::uint8_t> image(kHeader + used);
    StoreArchiveHeader(header, image.data());
    std::copy(table.begin(), table.end(), image.begin() + kHeader);
    ArchiveKey key;
    MakeFallbackArchiveKey(&key);
    XorWithArchiveKey(image.data(), kHeader, 0, &key);
    XorWithArchiveKey(image.data() + kHeader, used, 0, &key); // version 5 tables are keyed from 0
    return image;
}

} // namespace hostile_archive
