// Search keys and directory walks over an open archive's tables. The tables were checked when the
// archive opened, so every record reached from the root lies inside the table region.
#include "platform/archive/internal/archive_names.h"

#include "platform/archive/archive_format.h"
#include "platform/core/kit_core.h"

#include <cstring>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Entries are scanned in order and the first one whose directory bit matches wantDirectory and
// whose name record matches the key is returned. A file and a subdirectory can therefore share a
// name, and the flag picks between them. Entry bytes 0..3 hold the name offset and bytes 4..7 the
// attributes.
const std::uint8_t* ScanDirectory(const ArchiveContext* archive, const std::uint8_t* directory,
                                  const NameSearchKey* key, bool wantDirectory) {
    // A key with no units comes from an overlong name in MakeNameSearchKey, and such a key must
    // find nothing.
    if (key->nameUnits == 0) return nullptr;
    const ArchiveDirectoryRecord record = LoadArchiveDirectoryRecord(directory);
    for (std::uint32_t i = 0; i < record.entryCount; ++i) {
        const std::uint8_t* entry = ArchiveDirectoryEntry(archive, directory, i);
        const bool isDirectory = (LoadLe32(entry + 4) & kArchiveDirectoryAttribute) != 0;
        if (isDirectory != wantDirectory) continue;
        if (ArchiveNameMatches(archive, LoadLe32(entry), key)) return entry;
    }
    return nullptr;
}

// FailedAtLast lets FindFileEntry look up the final component as a file in the directory the walk
// stopped in.
enum class WalkResult { Done, FailedAtLast, FailedEarlier };

// Walks a path that holds separators, component by component, from the current directory.
WalkResult WalkPath(ArchiveContext* archive, const char* path, bool restore, NameSearchKey* key) {
    // This is kept only so that a failed walk with restore set can return here; otherwise a
    // failure leaves the deepest directory reached.
    std::uint8_t* remembered = archive->currentDirectory;
    const char* p = path;
    for (;;) {
        int n = 0;
        // n counts key bytes, and each source byte yields exactly one key byte, so n is also the
        // number of bytes the component spans in p.
        MakeNameSearchKey(p, key, archive, &n);
        p += n;
        // An empty component followed by a separator, such as a leading one or a doubled one,
        // sends the walk back to the root directory.
        if (n == 0 && IsSeparator(*p)) {
            archive->currentDirectory = archive->directoryTable;
        } else if (EnterSubdirectory(archive, key) != 0) {
            if (restore) archive->currentDirectory = remembered;
            // For "data/sub/file.bin", entering data and sub succeeds and file.bin fails with *p
            // at the zero, which gives FailedAtLast with key holding FILE.BIN.
            const bool last = *p == '\0' || (IsSeparator(*p) && p[1] == '\0');
            return last ? WalkResult::FailedAtLast : WalkResult::FailedEarlier;
        }
        // A single trailing separator ends the walk, so "data/" is Done once data is entered.
        if (*p == '\0' || (IsSeparator(*p) && p[1] == '\0')) return WalkResult::Done;
        ++p;
    }
}

bool HasSeparator(const char* path) {
    return FindSingleByteChar(path, '\\') != nullptr || FindSingleByteChar(path, '/') != nullptr;
}

} // namespace

// A lead byte counts as two bytes only when a non-zero byte follows, so scans never step past the
// terminator.
int ArchiveCharLength(const char* text, int charSetCode) {
    return IsLeadByte(static_cast<unsigned char>(text[0]), charSetCode) && text[1] != '\0' ? 2 : 1;
}

// Trail bytes of double-byte characters are stepped over, so they are never changed even when they
// fall in 'a'..'z'.
void UpperCaseArchiveName(char* text, int charSetCode) {
    for (char* p = text; *p != '\0'; ++p) {
        if (ArchiveCharLength(p, charSetCode) == 2) {
            ++p;
        } else if (*p >= 'a' && *p <= 'z') {
            *p = static_cast<char>(*p - 'a' + 'A');
        }
    }
}

// For "ab" the key is "AB" followed by two zero bytes: n=2, units=(2+4)/4=1, checksum 65+66=131.
// "abcd" gives 2 units, so a zero byte always ends the name.
int MakeNameSearchKey(const char* text, NameSearchKey* key, const ArchiveContext* archive, int* consumed) {
    const int code = archive != nullptr ? archive->charSetCode : 0;
    const std::size_t capacity = sizeof(key->upperName) - 1; // room for at least one zero byte
    std::size_t n = 0;
    std::uint32_t sum = 0;
    bool overflow = false;
    const char* p = text;
    while (*p != '\0' && !IsSeparator(*p)) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        if (ArchiveCharLength(p, code) == 2) {
            const std::uint8_t second = static_cast<std::uint8_t>(p[1]);
            if (n + 2 <= capacity) {
                key->upperName[n] = c;
                key->upperName[n + 1] = second;
            } else {
                overflow = true;
            }
            // The checksum adds double-byte bytes as they are and single bytes after upper-casing,
            // which makes matching blind to ASCII case.
            sum += c + second;
            n += 2;
            p += 2;
        } else {
            const std::uint8_t upper = (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
            if (n + 1 <= capacity) {
                key->upperName[n] = upper;
            } else {
                overflow = true;
            }
            sum += upper;
            n += 1;
            p += 1;
        }
    }
    // The full length is reported even on overflow, because n keeps counting past the capacity;
    // WalkPath uses it to step over the whole component.
    if (consumed != nullptr) *consumed = static_cast<int>(n);
    if (overflow) {
        FillBytes(key->upperName, 0, sizeof(key->upperName));
        key->checksum = 0;
        key->nameUnits = 0;
        return -1;
    }
    const std::size_t units = (n + 4) / 4;
    FillBytes(key->upperName + n, 0, units * 4 - n);
    key->checksum = static_cast<std::uint16_t>(sum);
    key->nameUnits = static_cast<std::uint16_t>(units);
    return 0;
}

// A name record holds le16 units and le16 checksum, then units*4 bytes of upper-cased, zero-padded
// name. The two cheap fields are compared before the bytes.
bool ArchiveNameMatches(const ArchiveContext* archive, std::uint32_t nameOffset, const NameSearchKey* key) {
    if (key->nameUnits == 0) return false;
    const std::uint8_t* record = archive->nameTable + nameOffset;
    if (LoadLe16(record) != key->nameUnits || LoadLe16(record + 2) != key->checksum) return false;
    return std::memcmp(record + 4, key->upperName, static_cast<std::size_t>(key->nameUnits) * 4) == 0;
}

// A directory's entries lie one after another in the file table from its firstEntryOffset, each
// ArchiveEntrySize(version) bytes long.
const std::uint8_t* ArchiveDirectoryEntry(const ArchiveContext* archive, const std::uint8_t* directory,
                                          std::uint32_t index) {
    const ArchiveDirectoryRecord record = LoadArchiveDirectoryRecord(directory);
    return archive->fileTable + record.firstEntryOffset +
           static_cast<std::size_t>(index) * ArchiveEntrySize(archive->version);
}

const char* ArchiveUpperName(const ArchiveContext* archive, std::uint32_t nameOffset) {
    return reinterpret_cast<const char*>(archive->nameTable + nameOffset + 4);
}

// The stored spelling starts right after the upper-cased name's units*4 bytes.
const char* ArchiveStoredName(const ArchiveContext* archive, std::uint32_t nameOffset) {
    const std::uint8_t* record = archive->nameTable + nameOffset;
    return reinterpret_cast<const char*>(record + 4 + static_cast<std::size_t>(LoadLe16(record)) * 4);
}

int EnterSubdirectory(ArchiveContext* archive, const NameSearchKey* key) {
    const std::uint8_t* entry = ScanDirectory(archive, archive->currentDirectory, key, true);
    if (entry == nullptr) return -1;
    // Entry bytes 32..35 hold the subdirectory's offset in the directory table. A failed lookup
    // leaves currentDirectory unchanged.
    archive->currentDirectory = archive->directoryTable + LoadLe32(entry + 32);
    return 0;
}

int ChangeArchiveDirectory(ArchiveContext* archive, const char* path, int restoreOnFailure,
                           NameSearchKey* keyOut) {
    // ".", the separators alone and ".." are recognised only as the whole path; inside longer
    // paths WalkPath treats them as names.
    if (std::strcmp(path, ".") == 0) return 0;
    if (std::strcmp(path, "\\") == 0 || std::strcmp(path, "/") == 0) {
        archive->currentDirectory = archive->directoryTable;
        return 0;
    }
    if (std::strcmp(path, "..") == 0) {
        const ArchiveDirectoryRecord record = LoadArchiveDirectoryRecord(archive->currentDirectory);
        if (record.parentOffset == kArchiveNoParent) return -1;
        archive->currentDirectory = archive->directoryTable + record.parentOffset;
        return 0;
    }
    NameSearchKey key;
    if (!HasSeparator(path)) {
        MakeNameSearchKey(path, &key, archive, nullptr);
        const int result = EnterSubdirectory(archive, &key);
        // The key of the last component tried is handed back even on failure.
        if (keyOut != nullptr) *keyOut = key;
        return result;
    }
    const WalkResult result = WalkPath(archive, path, restoreOnFailure != 0, &key);
    if (keyOut != nullptr) *keyOut = key;
    return result == WalkResult::Done ? 0 : -1;
}

// The current directory is always restored. A path with separators is found only when the walk
// fails exactly at its last component, so a path naming a directory returns null.
const std::uint8_t* FindFileEntry(ArchiveContext* archive, const char* path) {
    std::uint8_t* remembered = archive->currentDirectory;
    const std::uint8_t* found = nullptr;
    NameSearchKey key;
    if (!HasSeparator(path)) {
        MakeNameSearchKey(path, &key, archive, nullptr);
        found = ScanDirectory(archive, archive->currentDirectory, &key, false);
    } else if (WalkPath(archive, path, false, &key) == WalkResult::FailedAtLast) {
        found = ScanDirectory(archive, archive->currentDirectory, &key, false);
    }
    archive->currentDirectory = remembered;
    return found;
}
