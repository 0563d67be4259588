// The stand-in data set packed into archives: the sprite sheets shrink a lot, every file reads back
// byte for byte with the game's key, and pack-archive reports its failures with a non-zero exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "archive/archive_key_setting.h"
#include "archive/archive_open.h"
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
        folder_ = new TempFolder();
        std::string error;
        ready_ = MakeDataSet(folder_->path().c_str(), &error);
        if (!ready_) std::fprintf(stderr, "make-data failed: %s\n", error.c_str());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static TempFolder* folder_;
    static bool ready_;
};
TempFolder* PackedDataSet::folder_ = nullptr;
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

} // namespace
