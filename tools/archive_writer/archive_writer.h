// The archive builder: lays out a tree of folders and files as an archive of any version 0 to 5, with
// members stored plain or LZ-compressed, enciphered with the key the reader derives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveWriterNode {
    std::string name; // as stored, letter case kept; no '\' or '/'
    bool isDirectory = false;
    std::vector<std::uint8_t> data;          // files
    std::vector<ArchiveWriterNode> children; // directories, in the order the archive lists them
    std::uint32_t attributes = 0;            // further attribute bits; the directory bit follows isDirectory
    std::uint64_t creationTime = 0;          // FILETIME, UTC
    std::uint64_t lastAccessTime = 0;
    std::uint64_t lastWriteTime = 0;
};

struct ArchiveWriterOptions {
    int version = 5;
    bool compress = true;                  // versions 2 to 5: compress members that shrink
    const char* keyString = nullptr;       // none: the no-key fill
    bool useFallbackKey = false;           // encipher with the fallback key instead of the derived one
    std::uint32_t codePage = 932;          // recorded from version 4
    std::uint32_t paddingBeforeTables = 0; // zero bytes between the file data and the table region
};

// Where the builder put each file, for tests that look at the bytes.
struct ArchiveWriterFilePlacement {
    std::string path; // '/'-separated path inside the archive
    std::uint32_t dataAddress;
    std::uint32_t dataSize;
    std::uint32_t storedSize;
    bool compressed;
};

struct ArchiveWriterLayout {
    std::uint32_t dataStart = 0;
    std::uint32_t tableOffset = 0;
    std::uint32_t tableSize = 0;
    std::vector<ArchiveWriterFilePlacement> files;
};

// The archive's bytes; false with a reason in error when the tree cannot be written (bad version or
// name, two names alike without regard to case, sizes beyond the format's 32 bits).
bool BuildArchiveImage(const ArchiveWriterNode& root, const ArchiveWriterOptions& options,
                       std::vector<std::uint8_t>* out, std::string* error,
                       ArchiveWriterLayout* layout = nullptr);
// Re-encodes every name of the tree from UTF-8 (the file system's names) to the archive's code page, the
// bytes the reader compares with the game's names. False, naming the file, when a name has no form in
// that code page or its converted bytes would not read back as one whole name.
bool ConvertNamesFromUtf8(ArchiveWriterNode* root, const ArchiveWriterOptions& options, std::string* error);
// Reads a folder into a tree: entries sorted by name, times taken from the file system.
bool LoadFolderTree(const std::string& folder, ArchiveWriterNode* root, std::string* error);
bool WriteBytesToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);
