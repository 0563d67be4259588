// Archive images built to make open-time checks slow: every file entry of the root points at one name
// record, either one whose stored name runs on for many bytes before its zero or one of the largest
// length a record can have; or each entry points at a record of its own inside one long run of bytes
// with few zeros. A check that reads each record it is pointed at for as long as the record may run
// costs entries x record length. Beside them, a plain table of the same size to compare with.
// Header-only, so that the tests, the benchmarks and the seed generator share it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_key.h"

namespace hostile_archive {

constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kEntrySize = 44;

// A version 5 image enciphered with the fallback key (it opens with no key string): the name table
// `names`, the root directory record, and one empty stored file per name offset in `entryNames`.
inline std::vector<std::uint8_t> ImageFromNameTable(const std::vector<std::uint8_t>& names,
                                                    const std::vector<std::uint32_t>& entryNames) {
    const std::size_t directoryOffset = names.size();
    const std::size_t fileTableOffset = directoryOffset + kArchiveDirectoryRecordSize;
    const std::size_t used = fileTableOffset + entryNames.size() * kEntrySize;

    std::vector<std::uint8_t> table(used, 0);
    std::copy(names.begin(), names.end(), table.begin());
    ArchiveDirectoryRecord root{0, kArchiveNoParent, static_cast<std::uint32_t>(entryNames.size()),
                                static_cast<std::uint32_t>(0)};
    StoreArchiveDirectoryRecord(root, table.data() + directoryOffset);
    for (std::size_t i = 0; i < entryNames.size(); ++i) {
        ArchiveFileEntry entry{};
        entry.nameOffset = entryNames[i];
        entry.compressedSize = kArchiveStoredPlain; // empty stored files: nothing to place
        StoreArchiveFileEntry(entry, 5, table.data() + fileTableOffset + i * kEntrySize);
    }

    ArchiveHeader header{};
    header.magic = kArchiveMagic;
    header.version = 5;
    header.tableSize = static_cast<std::uint32_t>(used);
    header.dataStart = kHeaderSize;
    header.tableOffset = kHeaderSize;
    header.fileTableOffset = static_cast<std::uint32_t>(fileTableOffset);
    header.directoryTableOffset = static_cast<std::uint32_t>(directoryOffset);
    header.codePage = 932;
    std::vector<std::uint8_t> image(kHeaderSize + used);
    StoreArchiveHeader(header, image.data());
    std::copy(table.begin(), table.end(), image.begin() + kHeaderSize);
    ArchiveKey key;
    MakeFallbackArchiveKey(&key);
    XorWithArchiveKey(image.data(), kHeaderSize, 0, &key);
    XorWithArchiveKey(image.data() + kHeaderSize, used, 0, &key); // version 5 tables are keyed from 0
    return image;
}

// A name record whose upper-case name is `upper` followed by the zero bytes up to its next unit, and
// whose stored name is `stored` and its zero.
inline std::vector<std::uint8_t> NameRecord(const std::vector<std::uint8_t>& upper,
                                            const std::vector<std::uint8_t>& stored) {
    const std::size_t units = upper.size() / 4 + 1;
    std::vector<std::uint8_t> record(4 + units * 4, 0);
    unsigned sum = 0;
    for (std::uint8_t byte : upper) sum += byte;
    StoreLe16(record.data(), static_cast<std::uint16_t>(units));
    StoreLe16(record.data() + 2, static_cast<std::uint16_t>(sum));
    std::copy(upper.begin(), upper.end(), record.begin() + 4);
    record.insert(record.end(), stored.begin(), stored.end());
    record.push_back(0);
    return record;
}

// A table region of at most `tableSize` bytes whose every entry names the record `name`.
inline std::vector<std::uint8_t> ImageAroundNameRecord(std::size_t tableSize,
                                                       const std::vector<std::uint8_t>& name) {
    const std::size_t fixed = name.size() + kArchiveDirectoryRecordSize;
    const std::size_t entries = tableSize > fixed ? (tableSize - fixed) / kEntrySize : 0;
    return ImageFromNameTable(name, std::vector<std::uint32_t>(entries, 0));
}

// Every entry names one record, "A", whose stored name runs `nameRun` bytes before its zero.
inline std::vector<std::uint8_t> NameTableImage(std::size_t tableSize, std::size_t nameRun) {
    return ImageAroundNameRecord(tableSize, NameRecord({'A'}, std::vector<std::uint8_t>(nameRun, 'a')));
}

// Every entry names the largest record a name can have: 65,535 units, whose zero is the last byte of
// its upper-case name, and a stored name as long, whose zero is the record's last byte. Nothing in it
// is out of place, so each entry that names it asks for a look at its full length.
constexpr std::size_t kLongestNameUnits = 65535;
inline std::vector<std::uint8_t> LongestNameTableImage(std::size_t tableSize) {
    const std::size_t length = kLongestNameUnits * 4 - 1;
    return ImageAroundNameRecord(tableSize, NameRecord(std::vector<std::uint8_t>(length, 'A'),
                                                       std::vector<std::uint8_t>(length, 'a')));
}

// Records that overlap: a name region of 0xFF bytes with a zero as the last byte of every 512 KiB, and
// entries that each name a different offset of it, those whose zero lies farthest first. Every such
// offset reads as a record of 65,535 units whose stored name starts 262,144 bytes on and finds its zero
// within its own length, up to 262,140 bytes on, so the table opens; but no two entries share a record,
// so checking each record once still looks that far for each entry. The region holds as many whole
// periods of 512 KiB as give every entry an offset of its own.
constexpr std::size_t kOverlapPeriod = std::size_t{512} << 10;
inline std::vector<std::uint8_t> OverlappingNameTableImage(std::size_t tableSize) {
    const std::size_t storedNameAt = 4 + kLongestNameUnits * 4; // from the record's offset
    const std::size_t searched = kLongestNameUnits * 4;         // bytes in which its zero must lie
    const auto entriesBeside = [&](std::size_t names) {
        const std::size_t fixed = names + kArchiveDirectoryRecordSize;
        return tableSize > fixed ? (tableSize - fixed) / kEntrySize : 0;
    };
    std::size_t periods = 1;
    while (periods * searched < entriesBeside(periods * kOverlapPeriod)) ++periods;
    std::vector<std::uint8_t> names(periods * kOverlapPeriod, 0xFF);
    std::vector<std::uint32_t> entryNames;
    const std::size_t entries = entriesBeside(names.size());
    for (std::size_t period = 0; period < periods; ++period) {
        const std::size_t zero = (period + 1) * kOverlapPeriod - 1;
        names[zero] = 0;
        // The offsets whose stored name reaches this zero within its length, the farthest first.
        for (std::size_t offset = zero + 1 - storedNameAt - searched;
             offset <= zero - storedNameAt && entryNames.size() < entries; ++offset) {
            entryNames.push_back(static_cast<std::uint32_t>(offset));
        }
    }
    return ImageFromNameTable(names, entryNames);
}

// What a real table of that size looks like: every entry has a name record of its own (F0000000,
// F0000001, ...).
inline std::vector<std::uint8_t> PlainNameTableImage(std::size_t tableSize) {
    const std::size_t perFile =
        NameRecord(std::vector<std::uint8_t>(8, 'F'), std::vector<std::uint8_t>(8, 'f')).size() + kEntrySize;
    const std::size_t files =
        tableSize > kArchiveDirectoryRecordSize ? (tableSize - kArchiveDirectoryRecordSize) / perFile : 0;
    std::vector<std::uint8_t> names;
    std::vector<std::uint32_t> entryNames;
    for (std::size_t i = 0; i < files; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "F%07zu", i % 10000000);
        const std::vector<std::uint8_t> upper(text, text + 8);
        std::vector<std::uint8_t> stored = upper;
        std::transform(stored.begin(), stored.end(), stored.begin(),
                       [](std::uint8_t c) { return static_cast<std::uint8_t>(c == 'F' ? 'f' : c); });
        entryNames.push_back(static_cast<std::uint32_t>(names.size()));
        const std::vector<std::uint8_t> record = NameRecord(upper, stored);
        names.insert(names.end(), record.begin(), record.end());
    }
    return ImageFromNameTable(names, entryNames);
}

} // namespace hostile_archive
