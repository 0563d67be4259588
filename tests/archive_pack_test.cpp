// The stand-in data set packed into archives: the sprite sheets shrink a lot, every file reads back
// byte for byte with the game's key, and pack-archive reports its failures with a non-zero exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/archive/archive_key_setting.h"
#include "platform/archive/internal/archive_open.h"
#include "tests/support/archive_test_util.h"
#include "tools/make_data/make_data.h"

using namespace archive_test;

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackedDataSet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder();
        std::string error;
        ready_ = MakeDataSet(folder_->path().c_str(), &error);
        if (!ready_) std::fprintf(stderr, "make-data failed: %s\n", error.c_str());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static ScratchFolder* folder_;
    static bool ready_;
};
ScratchFolder* PackedDataSet::folder_ = nullptr;
bool PackedDataSet::ready_ = false;

TEST_F(PackedDataSet, SheetsShrinkAndEveryFileReadsBack) {
    ASSERT_TRUE(ready_);
    for (const char* name : {"Data01", "Data02", "Data03"}) {
        const std::string source = folder_->File(name);
        ArchiveWriterNode root;
        std::string error;
        ASSERT_TRUE(LoadFolderTree(source, &root, &error)) << error;
        ArchiveWriterOptions options;
        options.keyString = kDataArchiveKeyString;
        std::vector<std::uint8_t> bytes;
        ArchiveWriterLayout layout;
        ASSERT_TRUE(BuildArchiveImage(root, options, &bytes, &error, &layout)) << error;
        std::uint64_t original = 0;
        for (const ArchiveWriterFilePlacement& file : layout.files) original += file.dataSize;
        if (std::string(name) == "Data01") {
            EXPECT_LT(bytes.size(), original / 10) << "sprite sheets must shrink";
        }
        EXPECT_LE(bytes.size(), original + 4096) << name;

        const std::string archivePath = folder_->File(std::string(name) + ".dat");
        ASSERT_TRUE(WriteBytesToFile(archivePath, bytes, &error)) << error;
        ArchiveContext context{};
        // The game hands over its 19-letter string; only the first 12 letters count.
        ASSERT_EQ(OpenArchiveStreaming(&context, archivePath.c_str(),
                                       std::string(kDataArchiveKeyString, 12).c_str()),
                  0);
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            std::vector<std::uint8_t> member;
            ASSERT_TRUE(ReadMemberDirect(&context, entry.path().filename().c_str(), &member)) << entry.path();
            EXPECT_EQ(member, ReadAll(entry.path())) << entry.path();
        }
        CloseAndClearArchive(&context);
    }
}

TEST_F(PackedDataSet, PackArchiveToolReportsFailures) {
    ASSERT_TRUE(ready_);
    const char* build = std::getenv("QM_BUILD_DIR");
    if (build == nullptr) GTEST_SKIP() << "QM_BUILD_DIR is set by ctest";
    const std::string tool = std::string(build) + "/tools/pack-archive";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "pack-archive is not built";
    auto run = [&](const std::string& args) {
        const int status = std::system((tool + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string out = folder_->File("packed.dat");
    EXPECT_EQ(run(folder_->File("Data02") + " " + out + " --version 3"), 0);
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveStreaming(&context, out.c_str(), kDataArchiveKeyString), 0);
    EXPECT_EQ(context.version, 3);
    CloseAndClearArchive(&context);
    EXPECT_NE(run(folder_->File("no-such-folder") + " " + out), 0);
    EXPECT_NE(run(folder_->File("Data02") + " " + folder_->File("no-such-folder/x.dat")), 0);
    EXPECT_NE(run(folder_->File("Data02") + " " + out + " --version 6"), 0);
    EXPECT_NE(run(folder_->File("Data02")), 0);
}

// File and folder names on disk are UTF-8; pack-archive stores them in code page 932, the bytes the game
// asks for, and refuses, naming the file, a name that has no such form or would not read back whole.
TEST_F(PackedDataSet, PackArchiveStoresNamesInCodePage932) {
    const char* build = std::getenv("QM_BUILD_DIR");
    if (build == nullptr) GTEST_SKIP() << "QM_BUILD_DIR is set by ctest";
    const std::string tool = std::string(build) + "/tools/pack-archive";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "pack-archive is not built";
    struct {
        const char* folder;   // UTF-8, created below the case's own folder
        const char* file;     // UTF-8
        const char* readBack; // the path the game names, in code page 932; none when refused
        const char* refused;  // what the refusal names
    } const cases[] = {
        {"Data02", "Shot01.wav", "Data02/Shot01.wav", nullptr},
        // 効果音 and ソース表: two-byte characters; the trail bytes of ソ and 表 are '\'.
        {"効果音", "ソース表.wav", "\x8C\xF8\x89\xCA\x89\xB9/\x83\x5C\x81\x5B\x83\x58\x95\x5C.wav", nullptr},
        {"Data02", "caf\xC3\xA9.wav", nullptr, "Data02/caf\xC3\xA9.wav"},      // é has no code page 932 form
        {"\xC3\xA9t\xC3\xA9", "Shot01.wav", nullptr, "\"\xC3\xA9t\xC3\xA9\""}, // nor has a folder named été
        {"Data02", "a\\b.wav", nullptr, "Data02/a\\b.wav"},       // a single-byte '\' would split the name
        {"Data02", "bad\xFF.wav", nullptr, "Data02/bad\xFF.wav"}, // not UTF-8 at all
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.file);
        const std::string root = folder_->File("names" + std::to_string(index++));
        std::filesystem::create_directories(root + "/" + c.folder);
        const std::vector<std::uint8_t> content = {'n', 'a', 'm', 'e', 'd'};
        WriteFileBytes(root + "/" + c.folder + "/" + c.file, content);
        const std::string archive = root + ".dat";
        const std::string messages = root + ".txt";
        const int status =
            std::system((tool + " '" + root + "' '" + archive + "' >/dev/null 2>'" + messages + "'").c_str());
        const std::vector<std::uint8_t> said = ReadAll(messages);
        const std::string text(said.begin(), said.end());
        if (c.readBack == nullptr) {
            EXPECT_NE(status, 0);
            EXPECT_FALSE(std::filesystem::exists(archive));
            EXPECT_NE(text.find(c.refused), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(status, 0) << text;
        ArchiveContext context{};
        ASSERT_EQ(OpenArchiveStreaming(&context, archive.c_str(), kDataArchiveKeyString), 0);
        std::vector<std::uint8_t> member;
        EXPECT_TRUE(ReadMemberDirect(&context, c.readBack, &member));
        EXPECT_EQ(member, content);
        CloseAndClearArchive(&context);
    }
}

} // namespace
