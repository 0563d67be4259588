// Archive layout: the header, the members' stored bytes from dataStart, then the table region (names,
// file entries, directory records). Directories are numbered breadth first so that each one's entries
// lie together in the file table.
#include "tools/archive_writer/archive_writer.h"

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/internal/archive_names.h"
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

struct PendingDirectory {
    const ArchiveWriterNode* node;
    std::uint32_t recordIndex;
    std::uint32_t parentIndex; // kArchiveNoParent for the root
    std::string path;
};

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
    return !name.empty() && MakeNameSearchKey(name.c_str(), key, &context, &consumed) == 0 &&
           static_cast<std::size_t>(consumed) == name.size();
}

int CharSetOfArchive(const ArchiveWriterOptions& options) {
    return options.version >= 4 ? ArchiveCharSetFromCodePage(options.codePage) : 0;
}

// The name record: units, checksum, upper-case name zero-filled to whole units, the name as stored.
bool AppendNameRecord(const std::string& name, int charSetCode, std::vector<std::uint8_t>* names,
                      std::string* error) {
    NameSearchKey key;
    if (!KeyNameWhole(name, charSetCode, &key))
        return Fail(error, "name cannot be stored in an archive: \"" + name + "\"");
    const std::size_t start = names->size();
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
        keys.emplace_back(reinterpret_cast<const char*>(key.upperName), key.nameUnits * 4u);
    }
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
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return Fail(error, "name has no form in code page " + std::to_string(options.codePage) + ": \"" +
                                   shown + "\"");
        output.resize(output.size() - dstLeft);
        NameSearchKey key;
        if (!KeyNameWhole(output, CharSetOfArchive(options), &key))
            return Fail(error, "name would not read back from an archive as itself: \"" + shown + "\"");
        child.name = output;
        if (child.isDirectory && !ConvertChildNames(&child, converter, options, shown + "/", error))
            return false;
    }
    return true;
}

} // namespace

bool ConvertNamesFromUtf8(ArchiveWriterNode* root, const ArchiveWriterOptions& options, std::string* error) {
    const std::string codePage = "CP" + std::to_string(options.codePage);
    iconv_t converter = iconv_open(codePage.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return Fail(error, "cannot convert names to code page " + std::to_string(options.codePage));
    const bool converted = ConvertChildNames(root, converter, options, "", error);
    iconv_close(converter);
    return converted;
}

bool BuildArchiveImage(const ArchiveWriterNode& root, const ArchiveWriterOptions& options,
                       std::vector<std::uint8_t>* out, std::string* error, ArchiveWriterLayout* layout) {
    if (options.version < 0 || options.version > kArchiveMaxVersion)
        return Fail(error, "archive version must be 0 to 5, not " + std::to_string(options.version));
    const unsigned version = static_cast<unsigned>(options.version);
    const int charSetCode = CharSetOfArchive(options);
    const std::size_t headerSize = ArchiveHeaderSize(version);
    const std::size_t entrySize = ArchiveEntrySize(version);
    const bool mayCompress = options.compress && version >= 2;

    std::vector<std::uint8_t> names;
    std::vector<std::uint8_t> entries;
    std::vector<std::uint8_t> directories;
    std::vector<std::uint8_t> data;
    std::vector<std::pair<std::size_t, std::uint32_t>> v5Members; // (offset in data, dataSize) to key by size
    ArchiveWriterLayout placed;

    std::deque<PendingDirectory> queue;
    queue.push_back({&root, 0, kArchiveNoParent, ""});
    std::uint32_t directoryCount = 1;
    directories.resize(kArchiveDirectoryRecordSize);
    while (!queue.empty()) {
        const PendingDirectory current = queue.front();
        queue.pop_front();
        if (!CheckChildren(*current.node, charSetCode, current.path, error)) return false;
        const std::uint32_t firstEntry = static_cast<std::uint32_t>(entries.size());
        for (const ArchiveWriterNode& child : current.node->children) {
            ArchiveFileEntry entry{};
            entry.nameOffset = static_cast<std::uint32_t>(names.size());
            if (!AppendNameRecord(child.name, charSetCode, &names, error)) return false;
            entry.attributes = (child.attributes & ~kArchiveDirectoryAttribute) |
                               (child.isDirectory ? kArchiveDirectoryAttribute : 0u);
            entry.creationTime = child.creationTime;
            entry.lastAccessTime = child.lastAccessTime;
            entry.lastWriteTime = child.lastWriteTime;
            entry.compressedSize = kArchiveStoredPlain;
            if (child.isDirectory) {
                const std::uint32_t index = directoryCount++;
                directories.resize(directoryCount * kArchiveDirectoryRecordSize);
                entry.dataAddress = static_cast<std::uint32_t>(index * kArchiveDirectoryRecordSize);
                queue.push_back({&child, index, current.recordIndex, current.path + child.name + "/"});
            } else {
                if (child.data.size() > 0xFFFFFFF0u)
                    return Fail(error,
                                "file too large for an archive: \"" + current.path + child.name + "\"");
                entry.dataAddress = static_cast<std::uint32_t>(data.size());
                entry.dataSize = static_cast<std::uint32_t>(child.data.size());
                std::vector<std::uint8_t> block;
                if (mayCompress && !child.data.empty()) {
                    block = EncodeArchiveLz(child.data.data(), child.data.size());
                    if (block.size() >= child.data.size()) block.clear();
                }
                const bool compressed = !block.empty();
                if (compressed) entry.compressedSize = static_cast<std::uint32_t>(block.size());
                const std::vector<std::uint8_t>& stored = compressed ? block : child.data;
                v5Members.emplace_back(data.size(), entry.dataSize);
                data.insert(data.end(), stored.begin(), stored.end());
                placed.files.push_back({current.path + child.name, entry.dataAddress, entry.dataSize,
                                        static_cast<std::uint32_t>(stored.size()), compressed});
            }
            const std::size_t at = entries.size();
            entries.resize(at + entrySize);
            StoreArchiveFileEntry(entry, version, entries.data() + at);
        }
        ArchiveDirectoryRecord record{};
        record.reserved = 0;
        record.parentOffset =
            current.parentIndex == kArchiveNoParent
                ? kArchiveNoParent
                : static_cast<std::uint32_t>(current.parentIndex * kArchiveDirectoryRecordSize);
        record.entryCount = static_cast<std::uint32_t>(current.node->children.size());
        record.firstEntryOffset = firstEntry;
        StoreArchiveDirectoryRecord(record,
                                    directories.data() + current.recordIndex * kArchiveDirectoryRecordSize);
    }

    const std::uint64_t tableOffset = headerSize + data.size() + options.paddingBeforeTables;
    const std::uint64_t tableSize = names.size() + entries.size() + directories.size();
    if (tableOffset + tableSize > 0x7FFFFFFFu) return Fail(error, "archive would exceed 2 GB");

    ArchiveHeader header{};
    header.magic = kArchiveMagic;
    header.version = static_cast<std::uint16_t>(version);
    header.tableSize = static_cast<std::uint32_t>(tableSize);
    header.dataStart = static_cast<std::uint32_t>(headerSize);
    header.tableOffset = static_cast<std::uint32_t>(tableOffset);
    header.fileTableOffset = static_cast<std::uint32_t>(names.size());
    header.directoryTableOffset = static_cast<std::uint32_t>(names.size() + entries.size());
    header.codePage = version >= 4 ? options.codePage : 0;

    std::vector<std::uint8_t>& bytes = *out;
    bytes.assign(static_cast<std::size_t>(tableOffset + tableSize), 0);
    StoreArchiveHeader(header, bytes.data());
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(headerSize));
    std::uint8_t* region = bytes.data() + tableOffset;
    std::copy(names.begin(), names.end(), region);
    std::copy(entries.begin(), entries.end(), region + names.size());
    std::copy(directories.begin(), directories.end(), region + names.size() + entries.size());

    ArchiveKey key;
    if (options.useFallbackKey) {
        MakeFallbackArchiveKey(&key);
    } else {
        DeriveArchiveKey(options.keyString, &key);
    }
    if (version < 5) {
        XorWithArchiveKey(bytes.data(), bytes.size(), 0, &key);
    } else {
        XorWithArchiveKey(bytes.data(), headerSize, 0, &key);
        XorWithArchiveKey(region, static_cast<std::size_t>(tableSize), 0, &key);
        for (std::size_t i = 0; i < v5Members.size(); ++i) {
            const ArchiveWriterFilePlacement& file = placed.files[i];
            XorWithArchiveKey(bytes.data() + headerSize + v5Members[i].first, file.storedSize,
                              v5Members[i].second, &key);
        }
    }
    if (layout != nullptr) {
        placed.dataStart = header.dataStart;
        placed.tableOffset = header.tableOffset;
        placed.tableSize = header.tableSize;
        *layout = std::move(placed);
    }
    return true;
}

bool LoadFolderTree(const std::string& folder, ArchiveWriterNode* root, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail(error, "not a folder: " + folder);
    root->isDirectory = true;
    root->children.clear();
    std::vector<fs::directory_entry> items;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec)) items.push_back(item);
    if (ec) return Fail(error, "cannot list folder " + folder + ": " + ec.message());
    std::sort(items.begin(), items.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& item : items) {
        ArchiveWriterNode child;
        child.name = item.path().filename().string();
        struct stat info;
        if (::stat(item.path().c_str(), &info) != 0)
            return Fail(error, "cannot read " + item.path().string());
        // FILETIME counts 100 ns units from 1601-01-01.
        const std::uint64_t fileTime =
            (static_cast<std::uint64_t>(info.st_mtime) + 11644473600ull) * 10000000ull;
        child.creationTime = child.lastAccessTime = child.lastWriteTime = fileTime;
        if (S_ISDIR(info.st_mode)) {
            if (!LoadFolderTree(item.path().string(), &child, error)) return false;
        } else if (S_ISREG(info.st_mode)) {
            std::ifstream in(item.path(), std::ios::binary);
            child.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) return Fail(error, "cannot read " + item.path().string());
            child.attributes = 0x20; // archive bit, as files on the data's home system carry it
        } else {
            continue;
        }
        root->children.push_back(std::move(child));
    }
    return true;
}

bool WriteBytesToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot create " + path + ": " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) return Fail(error, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}
