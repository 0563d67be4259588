// Archive files for tests: a tree of members written as an archive with the project's key, and a
// fresh folder that is the current directory for the length of a test.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/archive_key_setting.h"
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

// Writes the archive; the layout tells where each member went.
inline ArchiveWriterLayout WriteArchive(const std::filesystem::path& path,
                                        std::vector<ArchiveWriterNode> members, int version = 5,
                                        bool compress = true, const char* keyString = kDataArchiveKeyString) {
    ArchiveWriterNode root = Folder("", std::move(members));
    ArchiveWriterOptions options;
    options.version = version;
    options.compress = compress;
    options.keyString = keyString;
    std::vector<std::uint8_t> image;
    std::string error;
    ArchiveWriterLayout layout;
    EXPECT_TRUE(BuildArchiveImage(root, options, &image, &error, &layout)) << error;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(WriteBytesToFile(path.string(), image, &error)) << error;
    return layout;
}

} // namespace test_archives
