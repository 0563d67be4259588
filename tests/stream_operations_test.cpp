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

#include "archive/archive_settings.h"
#include "archive/archive_table.h"
#include "platform/kit_core.h"
#include "platform/kit_stream_routing.h"
#include "tests/support/test_archives.h"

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

// ---- Files served from archives ----------------------------------------------------------------------

using namespace test_archives;

// Collects what the stream layer writes to the kit's log.
struct LogCapture {
    LogCapture() {
        SetKitLogObserver(
            [](const char* text, void* user) { static_cast<LogCapture*>(user)->lines.push_back(text); },
            this);
    }
    ~LogCapture() { SetKitLogObserver(nullptr, nullptr); }
    std::vector<std::string> lines;
};

class ArchiveStreamTest : public StreamOperationsTest {
  protected:
    void SetUp() override {
        StreamOperationsTest::SetUp();
        SetArchiveExtension("dat");
        SetArchiveKeyString(kDataArchiveKeyString);
        WriteArchive("Data02.dat", {File("SHOT01.WAV", Bytes("0123456789ABCDEFGHIJ")),
                                    File("Packed.wav", PatternBytes(3000))});
        Write("Data02/Shot01.wav", "plain beside the archive");
        Write("Data02/OnlyPlain.wav", "plain only");
    }
    void TearDown() override {
        CollectUnusedArchives();
        EXPECT_EQ(CountOpenArchives(), 0);
        StreamOperationsTest::TearDown();
    }
};

TEST_F(ArchiveStreamTest, ArchiveDecidesForTheFoldersItCovers) {
    LogCapture log;
    const std::uintptr_t h = StreamOpen("Data02/Shot01.wav", 0, 1, 0);
    ASSERT_NE(h, 0u);
    char bytes[64] = {};
    EXPECT_EQ(StreamRead(bytes, 1, sizeof bytes, h), 20u);
    EXPECT_EQ(std::string(bytes, 20), "0123456789ABCDEFGHIJ");
    EXPECT_EQ(StreamClose(h), 0);

    // The plain file beside the archive is not tried, and the lookup's reference is given back.
    EXPECT_EQ(StreamOpen("Data02/OnlyPlain.wav", 0, 1, 0), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "\x82\x63\x82\x77\x82\x60\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x92\x86\x82\xc9\x8e\x77"
              "\x92\xe8\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8"
              "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\n");
    ASSERT_EQ(CountOpenArchives(), 1);
    EXPECT_EQ(GetArchiveSlot(0)->referenceCount, 0);
    EXPECT_EQ(CountOpenStreams(), 0);
}

TEST_F(ArchiveStreamTest, MemberReadsNearTheEndDeliverEveryByte) {
    const std::uintptr_t h = StreamOpen("data02/shot01.wav", 0, 1, 0);
    ASSERT_NE(h, 0u);
    char bytes[32] = {};
    ASSERT_EQ(StreamSeek(h, 10, 0), 0);
    // 10 bytes left, elements of 4: all 10 bytes arrive, 2 whole elements are reported.
    EXPECT_EQ(StreamRead(bytes, 4, 3, h), 2u);
    EXPECT_EQ(std::string(bytes, 10), "ABCDEFGHIJ");
    EXPECT_EQ(StreamTell(h), 20);
    EXPECT_EQ(StreamEof(h), 0);
    EXPECT_EQ(StreamRead(bytes, 1, 1, h), 0u);
    EXPECT_EQ(StreamEof(h), -1);
    // A member cannot be positioned beyond its end.
    EXPECT_EQ(StreamSeek(h, 100, 2), 0);
    EXPECT_EQ(StreamTell(h), 20);
    EXPECT_EQ(StreamSeek(h, 0, 0), 0);
    EXPECT_EQ(StreamRead(bytes, 0, 3, h), 0u);
    EXPECT_EQ(StreamTell(h), 0);
    // A product beyond every size asks for what is left.
    EXPECT_EQ(StreamRead(bytes, 2, static_cast<std::size_t>(-1), h), 10u);
    EXPECT_EQ(StreamIsIdle(h), 1);
    EXPECT_EQ(StreamClose(h), 0);
}

// How the kit's loaders read: size by seeking to the end, back to the start, one element of that size.
TEST_F(ArchiveStreamTest, WholeFileAsTheLoadersReadIt) {
    const std::uintptr_t h = StreamOpen("Data02/PACKED.WAV", 0, 1, 0);
    ASSERT_NE(h, 0u);
    ASSERT_EQ(StreamSeek(h, 0, 2), 0);
    const std::int64_t size = StreamTell(h);
    ASSERT_EQ(size, 3000);
    ASSERT_EQ(StreamSeek(h, 0, 0), 0);
    std::vector<std::uint8_t> bytes(3000);
    EXPECT_EQ(StreamRead(bytes.data(), bytes.size(), 1, h), 1u);
    EXPECT_EQ(bytes, PatternBytes(3000));
    EXPECT_EQ(StreamClose(h), 0);
}

// The table is full at 32768 files; one close makes room again, in the slot it freed.
TEST_F(ArchiveStreamTest, OpenFileTableFull) {
    LogCapture log;
    std::vector<std::uintptr_t> handles;
    handles.reserve(kOpenFileTableSize);
    for (int i = 0; i < kOpenFileTableSize; ++i) {
        const std::uintptr_t h = StreamOpen("Data02/Packed.wav", 0, 1, 0);
        ASSERT_EQ(h, kStreamHandleTag | static_cast<std::uintptr_t>(i));
        handles.push_back(h);
    }
    EXPECT_EQ(GetArchiveSlot(0)->referenceCount, kOpenFileTableSize);
    EXPECT_EQ(StreamOpen("Data02/Packed.wav", 0, 1, 0), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "\x93\xaf\x8e\x9e\x82\xc9\x8a\x4a\x82\xaf\x82\xe9\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
              "\x90\x94\x82\xaa\x8c\xc0\x8a\x45\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\n");
    EXPECT_EQ(StreamClose(handles[12345]), 0);
    EXPECT_EQ(StreamOpen("Data02/Packed.wav", 0, 1, 0), handles[12345]);
    for (std::uintptr_t h : handles) EXPECT_EQ(StreamClose(h), 0);
    EXPECT_EQ(GetArchiveSlot(0)->referenceCount, 0);
}

TEST_F(ArchiveStreamTest, NoMemoryForTheRecord) {
    LogCapture log;
    KitMemoryFailAfter(0);
    EXPECT_EQ(StreamOpen("Data02/Shot01.wav", 0, 1, 0), 0u);
    KitMemoryFailAfter(-1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].substr(0, 4), "\x83\x74\x83\x40");
    EXPECT_EQ(CountOpenStreams(), 0);
}

// Files still open when the layer shuts down close afterwards without its lock.
TEST_F(ArchiveStreamTest, CloseAfterTheLayerIsShutDown) {
    if (!IsArchiveLayerInitialised()) {
        ASSERT_EQ(InitArchiveLayer(), 0);
    }
    const std::uintptr_t member = StreamOpen("Data02/Shot01.wav", 0, 1, 0);
    const std::uintptr_t plain = StreamOpen("Data02.dat", 0, 1, 0);
    ASSERT_NE(member, 0u);
    ASSERT_NE(plain, 0u);
    ASSERT_EQ(TermArchiveLayer(), 0);
    EXPECT_EQ(CountOpenArchives(), 1); // still held by the open member
    char bytes[4];
    EXPECT_EQ(StreamRead(bytes, 1, 4, member), 4u);
    EXPECT_EQ(StreamClose(member), 0);
    EXPECT_EQ(StreamClose(plain), 0);
    EXPECT_EQ(IsArchiveLayerInitialised(), 0);
    // The next open brings the layer up again.
    const std::uintptr_t again = StreamOpen("Data02/Shot01.wav", 0, 1, 0);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(IsArchiveLayerInitialised(), 1);
    EXPECT_EQ(StreamClose(again), 0);
}

// ---- The routing switch ------------------------------------------------------------------------------

class RoutingTest : public ArchiveStreamTest {
  protected:
    void SetUp() override {
        ArchiveStreamTest::SetUp();
        saved_ = g_StreamFunctions;
        SetArchivesOffFlag(0);
    }
    void TearDown() override {
        SetArchivesOffFlag(0);
        g_StreamFunctions = saved_;
        ArchiveStreamTest::TearDown();
    }
    static std::string ReadThroughTable(const char* path) {
        const KitFileHandle h = KitFileOpen(path, 0, 1, 0);
        if (h == 0) return "<missing>";
        char bytes[64];
        const std::size_t n = KitFileRead(bytes, 1, sizeof bytes, h);
        KitFileClose(h);
        return std::string(bytes, n);
    }
    StreamFunctionTable saved_;
};

TEST_F(RoutingTest, DefaultSetFollowsTheArchivesSetting) {
    EXPECT_EQ(SelectDefaultStreamSet(nullptr), 0);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
    EXPECT_EQ(g_StreamFunctions.open, kArchiveStreamSet.open);
    EXPECT_EQ(ReadThroughTable("Data02/Shot01.wav"), "0123456789ABCDEFGHIJ");

    // Off: the plain set serves every file.
    ChangeArchivesOff(1);
    EXPECT_EQ(g_StreamFunctions.open, kPlainStreamSet.open);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
    EXPECT_EQ(ReadThroughTable("Data02/Shot01.wav"), "plain beside the archive");
    EXPECT_EQ(ReadThroughTable("Data02/OnlyPlain.wav"), "plain only");

    ChangeArchivesOff(0);
    EXPECT_EQ(g_StreamFunctions.open, kArchiveStreamSet.open);
    EXPECT_EQ(ReadThroughTable("Data02/Shot01.wav"), "0123456789ABCDEFGHIJ");
    EXPECT_EQ(ReadThroughTable("Data02/OnlyPlain.wav"), "<missing>");
}

TEST_F(RoutingTest, CallersOwnSetSurvivesAChange) {
    StreamFunctionTable own = kPlainStreamSet;
    own.getCurrentDirectory = [](char* buffer) {
        std::strcpy(buffer, "own");
        return 0;
    };
    EXPECT_EQ(SelectDefaultStreamSet(&own), 0);
    EXPECT_EQ(IsDefaultStreamSet(), 0);
    ChangeArchivesOff(1);
    EXPECT_EQ(g_StreamFunctions.getCurrentDirectory, own.getCurrentDirectory);
    ChangeArchivesOff(0);
    EXPECT_EQ(g_StreamFunctions.getCurrentDirectory, own.getCurrentDirectory);
    // The plain set is not the default while archives are on, however close it comes.
    EXPECT_EQ(SelectDefaultStreamSet(&kPlainStreamSet), 0);
    EXPECT_EQ(IsDefaultStreamSet(), 0);
    ChangeArchivesOff(1);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
}

} // namespace
