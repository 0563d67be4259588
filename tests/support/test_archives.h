// Archive files for tests: a tree of members written as an archive with the project's key, and a
// fresh folder that is the current directory for the length of a test.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/archive/archive_key_setting.h"
#include "tests/support/scratch_folder.h"
#include "tools/archive_writer/archive_writer.h"

namespace test_archives {

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Bytes that do not compress: the writer stores them plain.
inline std::vector<std::uint8_t> NoiseBytes(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

// Bytes that compress well, yet every position holds a value of its own.
inline std::vector<std::uint8_t> PatternBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i % 7 == 0) ? i / 7 : 'a' + i % 5);
    return bytes;
}

inline ArchiveWriterNode File(const std::string& name, std::vector<std::uint8_t> data) {
    ArchiveWriterNode node;
    node.name = name;
    node.data = std::move(data);
    return node;
}

inline ArchiveWriterNode Folder(const std::string& name, std::vector<ArchiveWriterNode> children) {
    ArchiveWriterNode node;
    node.name = name;
    node.isDirectory = true;
    node.children = std::move(children);
    return node;
}

// Writes the archive; the layout tells where each member went. The names are stored as given, in the
// archive's code page.
inline ArchiveWriterLayout WriteArchive(const std::filesystem::path& path,
                                        std::vector<ArchiveWriterNode> members, int version = 5,
                                        bool compress = true, const char* keyString = kDataArchiveKeyString,
                                        std::uint32_t codePage = 932) {
    ArchiveWriterNode root = Folder("", std::move(members));
    ArchiveWriterOptions options;
    options.version = version;
    options.compress = compress;
    options.keyString = keyString;
    options.codePage = codePage;
    std::vector<std::uint8_t> image;
    std::string error;
    ArchiveWriterLayout layout;
    EXPECT_TRUE(BuildArchiveImage(root, options, &image, &error, &layout)) << error;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(WriteBytesToFile(path.string(), image, &error)) << error;
    return layout;
}

// Packs a folder whose names are UTF-8 as pack-archive does: names stored in code page 932, the data
// archive key.
inline void PackFolder(const std::filesystem::path& folder, const std::filesystem::path& archive) {
    ArchiveWriterOptions options;
    options.keyString = kDataArchiveKeyString;
    options.codePage = 932;
    ArchiveWriterNode root;
    std::vector<std::uint8_t> image;
    std::string error;
    ASSERT_TRUE(LoadFolderTree(folder.string(), &root, &error)) << error;
    ASSERT_TRUE(ConvertNamesFromUtf8(&root, options, &error)) << error;
    ASSERT_TRUE(BuildArchiveImage(root, options, &image, &error)) << error;
    if (!archive.parent_path().empty()) std::filesystem::create_directories(archive.parent_path());
    ASSERT_TRUE(WriteBytesToFile(archive.string(), image, &error)) << error;
}

} // namespace test_archives
