// The archive-aware file operations: handles, the open-file table, plain files behind it, and the
// current-directory operations.
#include "archive/stream_operations.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_table.h"
#include "platform/kit_core.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder as the current directory for each test; the previous one comes back after it.
class StreamOperationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ =
            fs::temp_directory_path() / ("stream_ops_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        EXPECT_EQ(CountOpenStreams(), 0) << "a test left files open";
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path previous_;
    fs::path folder_;
};

TEST_F(StreamOperationsTest, HandlesNameTheLowestFreeSlot) {
    Write("a.txt", "0123456789");
    const std::uintptr_t first = StreamOpen("a.txt", 0, 1, 0);
    EXPECT_EQ(first, 0xF0000000u);
    const std::uintptr_t second = StreamOpen("a.txt", 0, 1, 0);
    EXPECT_EQ(second, 0xF0000001u);
    EXPECT_EQ(StreamClose(first), 0);
    const std::uintptr_t again = StreamOpen("A.TXT", 0, 1, 0); // found without regard to case
    EXPECT_EQ(again, 0xF0000000u);
    EXPECT_EQ(StreamClose(again), 0);
    EXPECT_EQ(StreamClose(second), 0);
}

TEST_F(StreamOperationsTest, FailedOpensLeaveNothingBehind) {
    const long blocks = KitMemoryBlockCount();
    EXPECT_EQ(StreamOpen("missing.txt", 0, 1, 0), 0u);
    EXPECT_EQ(StreamOpen(nullptr, 0, 1, 0), 0u);
    fs::create_directories("folder");
    EXPECT_EQ(StreamOpen("folder", 0, 1, 0), 0u); // a directory is not a file
    EXPECT_EQ(CountOpenStreams(), 0);
    EXPECT_EQ(KitMemoryBlockCount(), blocks);
}

TEST_F(StreamOperationsTest, BadHandlesAreRefusedAndChangeNothing) {
    Write("a.txt", "0123456789");
    const std::uintptr_t good = StreamOpen("a.txt", 0, 1, 0);
    ASSERT_NE(good, 0u);
    const std::uintptr_t closed = StreamOpen("a.txt", 0, 1, 0);
    ASSERT_EQ(StreamClose(closed), 0);
    const std::uintptr_t bad[] = {
        0,
        closed,
        0xF0000000u | kOpenFileTableSize, // beyond the table
        0xFFFFFFFFu,
        good & 0x0FFFFFFF,                 // the slot without its tag
        (good & 0x0FFFFFFF) | 0xE0000000u, // another tag
        good | (std::uintptr_t{1} << 40),  // bits above the handle
    };
    char buffer[16];
    for (std::uintptr_t handle : bad) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(StreamClose(handle), -1);
        EXPECT_EQ(StreamTell(handle), -1);
        EXPECT_EQ(StreamSeek(handle, 0, 0), -1);
        EXPECT_EQ(StreamRead(buffer, 1, sizeof buffer, handle), 0u);
        EXPECT_EQ(StreamEof(handle), -1);
        EXPECT_EQ(StreamIsIdle(handle), -1);
    }
    EXPECT_EQ(StreamTell(good), 0);
    EXPECT_EQ(CountOpenStreams(), 1);
    EXPECT_EQ(StreamClose(good), 0);
    EXPECT_EQ(StreamClose(good), -1); // twice: 0, then -1
}

TEST_F(StreamOperationsTest, PlainFileReadsWholeElements) {
    Write("a.bin", "0123456789ABCDEFGHIJ");
    const std::uintptr_t h = StreamOpen("a.bin", 0, 1, 0);
    ASSERT_NE(h, 0u);
    char buffer[32] = {};
    EXPECT_EQ(StreamRead(buffer, 0, 5, h), 0u); // element size 0 reads nothing
    EXPECT_EQ(StreamTell(h), 0);
    ASSERT_EQ(StreamSeek(h, 10, 0), 0);
    // 10 bytes left, elements of 4: two whole ones.
    EXPECT_EQ(StreamRead(buffer, 4, 3, h), 2u);
    EXPECT_EQ(std::string(buffer, 8), "ABCDEFGH");
    EXPECT_EQ(StreamTell(h), 18);
    // A plain file may be positioned past its end.
    EXPECT_EQ(StreamSeek(h, 100, 2), 0);
    EXPECT_EQ(StreamTell(h), 120);
    EXPECT_EQ(StreamRead(buffer, 1, 1, h), 0u);
    EXPECT_EQ(StreamEof(h), -1);
    EXPECT_EQ(StreamIsIdle(h), 1);
    // A count whose product with the element size overflows is no danger.
    ASSERT_EQ(StreamSeek(h, 0, 0), 0);
    EXPECT_EQ(StreamRead(buffer, 8, static_cast<std::size_t>(-1) / 4, h), 2u);
    EXPECT_EQ(StreamClose(h), 0);
}

TEST_F(StreamOperationsTest, CurrentDirectoryOperationsReportFailure) {
    fs::create_directories("Sub/Deeper");
    char buffer[256];
    ASSERT_EQ(StreamGetCurrentDirectory(buffer), 0);
    EXPECT_EQ(fs::path(buffer), fs::current_path());

    EXPECT_EQ(StreamSetCurrentDirectory("no_such_folder"), -1);
    EXPECT_EQ(fs::current_path(), folder_);
    EXPECT_EQ(StreamSetCurrentDirectory(nullptr), -1);
    EXPECT_EQ(StreamSetCurrentDirectory("sub/deeper"), 0); // found without regard to case
    EXPECT_EQ(fs::current_path(), folder_ / "Sub" / "Deeper");
    EXPECT_EQ(StreamSetCurrentDirectory(folder_.c_str()), 0);
    EXPECT_EQ(StreamGetCurrentDirectory(nullptr), -1);
}

TEST_F(StreamOperationsTest, CurrentDirectoryTooLongForTheBufferIsAFailure) {
    // Deep enough that its path needs more than 256 bytes.
    fs::path deep = folder_;
    while (deep.string().size() < 300) deep /= std::string(40, 'd');
    fs::create_directories(deep);
    fs::current_path(deep);
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(StreamGetCurrentDirectory(buffer), -1);
    EXPECT_STREQ(buffer, "");
    // Paths under it cannot be covered by an archive, but the plain file is still found.
    Write("plain.txt", "abc");
    const std::uintptr_t h = StreamOpen("plain.txt", 0, 1, 0);
    EXPECT_NE(h, 0u);
    char bytes[3];
    EXPECT_EQ(StreamRead(bytes, 1, 3, h), 3u);
    EXPECT_EQ(StreamClose(h), 0);
    fs::current_path(folder_);
}

} // namespace
