// Archive layout: the header, the members' stored bytes from dataStart, then the table region (names,
// file entries, directory records). Directories are numbered breadth first so that each one's entries
// lie together in the file table.
#include "tools/archive_writer/archive_writer.h"

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_key.h"
#include "platform/archive/internal/archive_names.h"
#include "tools/archive_writer/lz_encoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <sys/stat.h>

namespace {

// A directory waiting in the breadth-first queue. recordIndex is its slot in the directory table
// and parentIndex its parent's slot. path is its name prefix with a trailing slash, used for
// member paths and error texts.
struct PendingDirectory {
    const ArchiveWriterNode* node;
    std::uint32_t recordIndex;
    std::uint32_t parentIndex; // kArchiveNoParent for the root
    std::string path;
};

// Returns false in every case, so callers can return its result directly. A null error drops the
// text.
bool Fail(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
}

// The reader keys a name up to its first separator outside a double-byte character, by the archive's
// lead-byte rule: a name is stored only when that key spans all of it, so it reads back as itself.
bool KeyNameWhole(const std::string& name, int charSetCode, NameSearchKey* key) {
    ArchiveContext context{};
    context.charSetCode = charSetCode;
    int consumed = 0;
    // An empty name is refused before any key is made.
    return !name.empty() && MakeNameSearchKey(name.c_str(), key, &context, &consumed) == 0 &&
           static_cast<std::size_t>(consumed) == name.size();
}

int CharSetOfArchive(const ArchiveWriterOptions& options) {
    // Archives before version 4 key names with character set 0 whatever codePage says, and
    // MakeHeader writes code page 0 for them.
    return options.version >= 4 ? ArchiveCharSetFromCodePage(options.codePage) : 0;
}

// The name record: units, checksum, upper-case name zero-filled to whole units, the name as stored.
bool AppendNameRecord(const std::string& name, int charSetCode, std::vector<std::uint8_t>* names,
                      std::string* error) {
    NameSearchKey key;
    if (!KeyNameWhole(name, charSetCode, &key))
        return Fail(error, "name cannot be stored in an archive: \"" + name + "\"");
    // start is the record's offset within names, which LayOutTree has already stored as the
    // entry's nameOffset.
    const std::size_t start = names->size();
    // The record grows by a 4-byte head plus nameUnits four-byte units. For example, a 3-unit key
    // adds 16 bytes, and then the stored name and its terminating zero follow.
    names->resize(start + 4 + key.nameUnits * 4u);
    StoreLe16(names->data() + start, key.nameUnits);
    StoreLe16(names->data() + start + 2, key.checksum);
    std::memcpy(names->data() + start + 4, key.upperName, key.nameUnits * 4u);
    names->insert(names->end(), name.begin(), name.end());
    names->push_back(0);
    return true;
}

bool CheckChildren(const ArchiveWriterNode& directory, int charSetCode, const std::string& path,
                   std::string* error) {
    std::vector<std::string> keys;
    for (const ArchiveWriterNode& child : directory.children) {
        NameSearchKey key;
        if (!KeyNameWhole(child.name, charSetCode, &key))
            return Fail(error, "name cannot be stored in an archive: \"" + path + child.name + "\"");
        // The string is built from the key's raw bytes with an explicit length, so the zero
        // padding inside it is kept.
        keys.emplace_back(reinterpret_cast<const char*>(key.upperName), key.nameUnits * 4u);
    }
    // Names that are equal once upper-cased give equal keys, and sorting puts such pairs next to
    // each other for adjacent_find.
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        return Fail(error, "two names in \"" + (path.empty() ? std::string("/") : path) +
                               "\" differ only in letter case; an archive cannot hold both");
    return true;
}

// Converts the names below one directory; path is the directory's UTF-8 path, for the messages.
bool ConvertChildNames(ArchiveWriterNode* directory, iconv_t converter, const ArchiveWriterOptions& options,
                       const std::string& path, std::string* error) {
    for (ArchiveWriterNode& child : directory->children) {
        const std::string shown = path + child.name;
        std::string input = child.name;
        std::string output(input.size() * 2 + 4, '\0'); // no character grows beyond two bytes
        char* src = input.data();
        std::size_t srcLeft = input.size();
        char* dst = output.data();
        std::size_t dstLeft = output.size();
        // The converter's shift state is reset before each name, so state left by one name cannot
        // change how the next converts.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // Both a -1 return and any unconsumed input count as failure.
        if (iconv(converter, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return Fail(error, "name has no form in code page " + std::to_string(options.codePage) + ": \"" +
                                   shown + "\"");
        // dstLeft is the unused tail, so this trims output to the converted bytes.
        output.resize(output.size() - dstLeft);
        NameSearchKey key;
        // The converted name gets the same key check that LayOutTree makes later, so a failure
        // here is reported with the UTF-8 path.
        if (!KeyNameWhole(output, CharSetOfArchive(options), &key))
            return Fail(error, "name would not read back from an archive as itself: \"" + shown + "\"");
        // The child is renamed before recursing, but the messages below it keep the UTF-8 form
        // through shown.
        child.name = output;
        if (child.isDirectory && !ConvertChildNames(&child, converter, options, shown + "/", error))
            return false;
    }
    return true;
}

} // namespace

bool ConvertNamesFromUtf8(ArchiveWriterNode* root, const ArchiveWriterOptions& options, std::string* error) {
    // iconv takes code pages by name, so 932 becomes CP932.
    const std::string codePage = "CP" + std::to_string(options.codePage);
    iconv_t converter = iconv_open(codePage.c_str(), "UTF-8");
    // iconv_open signals failure with (iconv_t)-1, not with null.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return Fail(error, "cannot convert names to code page " + std::to_string(options.codePage));
    const bool converted = ConvertChildNames(root, converter, options, "", error);
    // The converter is closed whether or not conversion succeeded. After a failure, names
    // converted before it keep their new form.
    iconv_close(converter);
    return converted;
}

namespace {

// The pieces of an archive as the tree walk lays them out, before they are joined and enciphered.
struct ArchiveParts {
    unsigned version = 0;
    int charSetCode = 0;
    // This is true only when compression is asked for and the version is 2 or later.
    bool mayCompress = false;
    std::vector<std::uint8_t> names;
    std::vector<std::uint8_t> entries;
    std::vector<std::uint8_t> directories;
    std::vector<std::uint8_t> data;
    // Per stored member, in data order: its offset in data and its dataSize, by which version 5 keys it.
    std::vector<std::pair<std::size_t, std::uint32_t>> memberKeys;
    // The layout handed back to callers: one record per stored file, in data order.
    ArchiveWriterLayout placed;
};

// Appends a file's stored bytes (compressed when that shrinks them) to the data and fills its entry.
bool StoreMember(const ArchiveWriterNode& file, const std::string& path, ArchiveParts* parts,
                 ArchiveFileEntry* entry, std::string* error) {
    // Larger files are refused before their size is cast to 32 bits.
    if (file.data.size() > 0xFFFFFFF0u) return Fail(error, "file too large for an archive: \"" + path + "\"");
    // dataAddress is relative to the data part: JoinParts places that part at dataStart.
    entry->dataAddress = static_cast<std::uint32_t>(parts->data.size());
    entry->dataSize = static_cast<std::uint32_t>(file.data.size());
    std::vector<std::uint8_t> block;
    if (parts->mayCompress && !file.data.empty()) {
        block = EncodeArchiveLz(file.data.data(), file.data.size());
        // A block no smaller than the input is dropped and the member is stored plain. For
        // example, 100 bytes that encode to 104 stay as the 100 raw bytes.
        if (block.size() >= file.data.size()) block.clear();
    }
    // Empty files are never compressed, so their compressedSize keeps the kArchiveStoredPlain set
    // by LayOutTree.
    const bool compressed = !block.empty();
    if (compressed) entry->compressedSize = static_cast<std::uint32_t>(block.size());
    const std::vector<std::uint8_t>& stored = compressed ? block : file.data;
    // The key pair is recorded before the insert, so its offset is where these bytes begin.
    // Encipher pairs memberKeys with placed.files by index, and both get exactly one push here per
    // stored member.
    parts->memberKeys.emplace_back(parts->data.size(), entry->dataSize);
    parts->data.insert(parts->data.end(), stored.begin(), stored.end());
    parts->placed.files.push_back(
        {path, entry->dataAddress, entry->dataSize, static_cast<std::uint32_t>(stored.size()), compressed});
    return true;
}

// Walks the tree breadth first: every directory's children become consecutive file entries, each
// directory its record, each file its stored bytes.
bool LayOutTree(const ArchiveWriterNode& root, ArchiveParts* parts, std::string* error) {
    const std::size_t entrySize = ArchiveEntrySize(parts->version);
    std::deque<PendingDirectory> queue;
    queue.push_back({&root, 0, kArchiveNoParent, ""});
    std::uint32_t directoryCount = 1;
    // Directory record 0 is the root, reserved before the walk. Each subdirectory takes the next
    // index as it is met, so indices follow breadth-first order.
    parts->directories.resize(kArchiveDirectoryRecordSize);
    while (!queue.empty()) {
        // The front is copied because pop_front would invalidate a reference to it.
        const PendingDirectory current = queue.front();
        queue.pop_front();
        // All children are checked first, so a name clash is reported before any of this
        // directory's entries are written.
        if (!CheckChildren(*current.node, parts->charSetCode, current.path, error)) return false;
        // firstEntry is a byte offset into the file-entry table, not an entry index.
        const std::uint32_t firstEntry = static_cast<std::uint32_t>(parts->entries.size());
        for (const ArchiveWriterNode& child : current.node->children) {
            ArchiveFileEntry entry{};
            entry.nameOffset = static_cast<std::uint32_t>(parts->names.size());
            if (!AppendNameRecord(child.name, parts->charSetCode, &parts->names, error)) return false;
            // The directory bit comes only from isDirectory: a stray bit on a file is cleared, and
            // every directory gets it.
            entry.attributes = (child.attributes & ~kArchiveDirectoryAttribute) |
                               (child.isDirectory ? kArchiveDirectoryAttribute : 0u);
            entry.creationTime = child.creationTime;
            entry.lastAccessTime = child.lastAccessTime;
            entry.lastWriteTime = child.lastWriteTime;
            // StoreMember replaces this only when it keeps a compressed block, and directories
            // keep it.
            entry.compressedSize = kArchiveStoredPlain;
            if (child.isDirectory) {
                const std::uint32_t index = directoryCount++;
                // The table grows at once, so the record slot exists when the directory's turn
                // comes in the queue.
                parts->directories.resize(directoryCount * kArchiveDirectoryRecordSize);
                // A directory's dataAddress is its record's byte offset. For example, index 2, the
                // second subdirectory met, points at 2 * kArchiveDirectoryRecordSize.
                entry.dataAddress = static_cast<std::uint32_t>(index * kArchiveDirectoryRecordSize);
                queue.push_back({&child, index, current.recordIndex, current.path + child.name + "/"});
            } else if (!StoreMember(child, current.path + child.name, parts, &entry, error)) {
                return false;
            }
            const std::size_t at = parts->entries.size();
            parts->entries.resize(at + entrySize);
            StoreArchiveFileEntry(entry, parts->version, parts->entries.data() + at);
        }
        ArchiveDirectoryRecord record{};
        record.reserved = 0;
        // The root's parent stays kArchiveNoParent, and every other directory stores its parent
        // record's byte offset.
        record.parentOffset =
            current.parentIndex == kArchiveNoParent
                ? kArchiveNoParent
                : static_cast<std::uint32_t>(current.parentIndex * kArchiveDirectoryRecordSize);
        record.entryCount = static_cast<std::uint32_t>(current.node->children.size());
        record.firstEntryOffset = firstEntry;
        StoreArchiveDirectoryRecord(record, parts->directories.data() +
                                                current.recordIndex * kArchiveDirectoryRecordSize);
    }
    return true;
}

ArchiveHeader MakeHeader(const ArchiveParts& parts, const ArchiveWriterOptions& options,
                         std::uint64_t tableOffset, std::uint64_t tableSize) {
    ArchiveHeader header{};
    header.magic = kArchiveMagic;
    header.version = static_cast<std::uint16_t>(parts.version);
    header.tableSize = static_cast<std::uint32_t>(tableSize);
    // Data starts right after the header, whose size depends on the version.
    header.dataStart = static_cast<std::uint32_t>(ArchiveHeaderSize(parts.version));
    header.tableOffset = static_cast<std::uint32_t>(tableOffset);
    // These offsets are relative to the table region: names at 0, then file entries, then
    // directory records.
    header.fileTableOffset = static_cast<std::uint32_t>(parts.names.size());
    header.directoryTableOffset = static_cast<std::uint32_t>(parts.names.size() + parts.entries.size());
    header.codePage = parts.version >= 4 ? options.codePage : 0;
    return header;
}

// Header, data from dataStart, and the table region (names, file entries, directory records) at the
// header's table offset; the padding between data and tables stays zero.
void JoinParts(const ArchiveParts& parts, const ArchiveHeader& header, std::vector<std::uint8_t>* bytes) {
    // The image is sized to end exactly at the end of the table region, the last part of the file.
    bytes->assign(static_cast<std::size_t>(header.tableOffset) + header.tableSize, 0);
    StoreArchiveHeader(header, bytes->data());
    std::copy(parts.data.begin(), parts.data.end(), bytes->begin() + header.dataStart);
    std::uint8_t* region = bytes->data() + header.tableOffset;
    std::copy(parts.names.begin(), parts.names.end(), region);
    std::copy(parts.entries.begin(), parts.entries.end(), region + parts.names.size());
    std::copy(parts.directories.begin(), parts.directories.end(),
              region + parts.names.size() + parts.entries.size());
}

// Versions 0 to 4 encipher every byte by its file position; version 5 keys the header and the table
// region from position 0 and each member by its own size.
void Encipher(const ArchiveParts& parts, const ArchiveHeader& header, const ArchiveWriterOptions& options,
              std::vector<std::uint8_t>* bytes) {
    ArchiveKey key;
    // useFallbackKey overrides keyString entirely.
    if (options.useFallbackKey) {
        MakeFallbackArchiveKey(&key);
    } else {
        DeriveArchiveKey(options.keyString, &key);
    }
    if (parts.version < 5) {
        // The whole image is keyed from 0, so each byte is keyed by its file position.
        XorWithArchiveKey(bytes->data(), bytes->size(), 0, &key);
        return;
    }
    // The header is keyed up to dataStart, and the table region is keyed from 0 again rather than
    // from its file position.
    XorWithArchiveKey(bytes->data(), header.dataStart, 0, &key);
    XorWithArchiveKey(bytes->data() + header.tableOffset, header.tableSize, 0, &key);
    for (std::size_t i = 0; i < parts.memberKeys.size(); ++i) {
        // Each member is keyed over its stored length, compressed or plain, with its dataSize
        // passed where the header and tables pass 0.
        XorWithArchiveKey(bytes->data() + header.dataStart + parts.memberKeys[i].first,
                          parts.placed.files[i].storedSize, parts.memberKeys[i].second, &key);
    }
}

} // namespace

bool BuildArchiveImage(const ArchiveWriterNode& root, const ArchiveWriterOptions& options,
                       std::vector<std::uint8_t>* out, std::string* error, ArchiveWriterLayout* layout) {
    if (options.version < 0 || options.version > kArchiveMaxVersion)
        return Fail(error, "archive version must be 0 to 5, not " + std::to_string(options.version));
    ArchiveParts parts;
    parts.version = static_cast<unsigned>(options.version);
    parts.charSetCode = CharSetOfArchive(options);
    // Versions below 2 never compress, whatever options.compress says.
    parts.mayCompress = options.compress && parts.version >= 2;
    if (!LayOutTree(root, &parts, error)) return false;

    // The tables follow the header, the data and optional padding, e.g. header size H, 1000 data
    // bytes and padding 16 put them at H + 1016.
    const std::uint64_t tableOffset =
        ArchiveHeaderSize(parts.version) + parts.data.size() + options.paddingBeforeTables;
    const std::uint64_t tableSize = parts.names.size() + parts.entries.size() + parts.directories.size();
    // The sum is checked in 64 bits before the header's 32-bit fields are filled.
    if (tableOffset + tableSize > 0x7FFFFFFFu) return Fail(error, "archive would exceed 2 GB");
    const ArchiveHeader header = MakeHeader(parts, options, tableOffset, tableSize);
    JoinParts(parts, header, out);
    // Enciphering comes after joining, because versions below 5 key each byte by its final file
    // position.
    Encipher(parts, header, options, out);
    if (layout != nullptr) {
        // The layout takes its positions from the finished header.
        parts.placed.dataStart = header.dataStart;
        parts.placed.tableOffset = header.tableOffset;
        parts.placed.tableSize = header.tableSize;
        *layout = std::move(parts.placed);
    }
    return true;
}

bool LoadFolderTree(const std::string& folder, ArchiveWriterNode* root, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code form makes a missing or unreadable path fail with a message instead of an
    // exception.
    if (!fs::is_directory(folder, ec)) return Fail(error, "not a folder: " + folder);
    root->isDirectory = true;
    root->children.clear();
    std::vector<fs::directory_entry> items;
    // Entries are gathered and sorted by path, so the tree, and with it the archive's layout, does
    // not depend on directory listing order.
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec)) items.push_back(item);
    // ec covers both opening the folder and iterating it.
    if (ec) return Fail(error, "cannot list folder " + folder + ": " + ec.message());
    std::sort(items.begin(), items.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& item : items) {
        ArchiveWriterNode child;
        child.name = item.path().filename().string();
        struct stat info;
        // stat follows symbolic links, so linked files and folders are taken as their targets.
        if (::stat(item.path().c_str(), &info) != 0)
            return Fail(error, "cannot read " + item.path().string());
        // FILETIME counts 100 ns units from 1601-01-01.
        const std::uint64_t fileTime =
            (static_cast<std::uint64_t>(info.st_mtime) + 11644473600ull) * 10000000ull;
        // Only the modification time is read, and all three times get it.
        child.creationTime = child.lastAccessTime = child.lastWriteTime = fileTime;
        if (S_ISDIR(info.st_mode)) {
            if (!LoadFolderTree(item.path().string(), &child, error)) return false;
        } else if (S_ISREG(info.st_mode)) {
            std::ifstream in(item.path(), std::ios::binary);
            child.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A read counts as failed only when the stream is neither good nor at end-of-file.
            if (!in.good() && !in.eof()) return Fail(error, "cannot read " + item.path().string());
            child.attributes = 0x20; // archive bit, as files on the data's home system carry it
        } else {
            // Items that are neither folders nor regular files, such as sockets or pipes, are
            // skipped without an error.
            continue;
        }
        root->children.push_back(std::move(child));
    }
    return true;
}

bool WriteBytesToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    // trunc replaces any existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot create " + path + ": " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // close flushes the buffer, so a failed write also shows in the state checked next.
    file.close();
    if (!file) return Fail(error, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}
