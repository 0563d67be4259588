// The archive-aware file operations: handles, the open-file table, plain files behind it, and the
// current-directory operations.
#include "platform/archive/stream_operations.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/archive_settings.h"
#include "platform/archive/directory_search.h"
#include "platform/archive/internal/archive_table.h"
#include "platform/core/plain_path.h"
#include "platform/core/kit_core.h"
#include "platform/file/kit_stream_routing.h"
#include "tests/support/child_process.h"
#include "tests/support/settled_folders.h"
#include "tests/support/test_archives.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Fills a large stretch of the stack with non-zero bytes, so that a buffer a later call reads before
// writing it holds no lucky terminator.
[[gnu::noinline]] void FillStackWithJunk() {
    volatile unsigned char junk[256 * 1024];
    for (std::size_t i = 0; i < sizeof junk; ++i) junk[i] = 0xA5;
}

// The file's first 64 bytes through the stream operations, or "<missing>" when it does not open.
std::string ReadAll(const std::string& path) {
    const std::uintptr_t h = StreamOpen(path.c_str(), 0, 1, 0);
    if (h == 0) return "<missing>";
    char bytes[64];
    const std::size_t n = StreamRead(bytes, 1, sizeof bytes, h);
    EXPECT_EQ(StreamClose(h), 0);
    return std::string(bytes, n);
}

// A fresh folder as the current directory for each test; the previous one comes back after it.
class StreamOperationsTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(CountOpenStreams(), 0) << "a test left files open"; }
    static void Write(const fs::path& path, const std::string& bytes) {
        WriteFileBytes(path.string(), test_archives::Bytes(bytes));
    }

    ScratchFolder scratch_{ScratchFolder::kEnter};
    const fs::path folder_{scratch_.path()};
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
    // The lookup reads the real current directory, whatever the buffer of this slot holds.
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

// Memory that runs out at any step of an open is named as such, never as a damaged or missing file, and
// nothing of the failed open stays behind. The archive is opened anew each time, so that every step of
// its open is reached; no plain file stands beside the compressed member.
TEST_F(ArchiveStreamTest, RunningOutOfMemoryIsNamedAsSuch) {
    const long blocks = KitMemoryBlockCount();
    int failures = 0;
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        ASSERT_LT(allowed, 64) << "the open never succeeds";
        CollectUnusedArchives();
        KitMemoryFailAfter(allowed);
        const std::uintptr_t h = StreamOpen("Data02/Packed.wav", 0, 1, 0);
        KitMemoryFailAfter(-1);
        if (h != 0) {
            EXPECT_EQ(StreamClose(h), 0);
            break;
        }
        ++failures;
        const std::string why = StreamOpenFailure();
        EXPECT_TRUE(why == "out of memory" || why == "out of memory to read the archive Data02.dat") << why;
        EXPECT_EQ(CountOpenStreams(), 0);
    }
    EXPECT_GE(failures, 4); // the record, the archive's slot and tables, the member's block and output
    CollectUnusedArchives();
    EXPECT_EQ(KitMemoryBlockCount(), blocks);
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

// A game installed deep in the file system: its full paths run past 300 bytes, and its data still comes
// from its archives, by relative and by absolute path.
TEST_F(ArchiveStreamTest, DeepInstallFolderReadsFromItsArchives) {
    fs::path deep = folder_;
    while (deep.string().size() < 320) deep /= std::string(50, 'g');
    fs::create_directories(deep);
    fs::current_path(deep);
    WriteArchive("Data01.dat",
                 {File("Title.bmp", Bytes("title from the archive")), File("Sheet.bmp", PatternBytes(5000))});
    Write("Data01/Title.bmp", "plain title");
    for (const std::string& path : {std::string("Data01/Title.bmp"), std::string("data01/TITLE.BMP"),
                                    (deep / "Data01" / "Title.bmp").string()}) {
        SCOPED_TRACE(path);
        ASSERT_GT(path.size() + (path[0] == '/' ? 0 : deep.string().size()), 300u);
        const std::uintptr_t h = StreamOpen(path.c_str(), 0, 1, 0);
        ASSERT_NE(h, 0u);
        char bytes[64] = {};
        EXPECT_EQ(StreamRead(bytes, 1, sizeof bytes, h), 22u);
        EXPECT_EQ(std::string(bytes, 22), "title from the archive");
        EXPECT_EQ(StreamClose(h), 0);
    }
    std::vector<unsigned char> sheet;
    const std::uintptr_t h = StreamOpen("Data01/Sheet.bmp", 0, 1, 0);
    ASSERT_NE(h, 0u);
    sheet.resize(5000);
    EXPECT_EQ(StreamRead(sheet.data(), sheet.size(), 1, h), 1u);
    EXPECT_EQ(StreamClose(h), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(sheet.begin(), sheet.end()), PatternBytes(5000));
    fs::current_path(folder_);
}

// An archive whose tree runs 131 folders deep: its member paths are longer than 255 bytes, and both
// its root member and its deepest one read through the stream operations.
TEST_F(ArchiveStreamTest, DeepTreeInAnArchiveReadsToItsBottom) {
    constexpr int kLevels = 131;
    ArchiveWriterNode node = Folder("d", {File("l", Bytes("deepest"))});
    std::string deepest = "Deep/d/";
    for (int i = 1; i < kLevels; ++i) {
        std::vector<ArchiveWriterNode> children;
        children.push_back(std::move(node));
        node = Folder("d", std::move(children));
        deepest += "d/";
    }
    deepest += "l";
    std::vector<ArchiveWriterNode> members;
    members.push_back(File("r", Bytes("root")));
    members.push_back(std::move(node));
    WriteArchive("Deep.dat", std::move(members));
    ASSERT_GT(deepest.size(), 255u);
    for (const auto& [path, text] :
         {std::pair<std::string, std::string>{"Deep/r", "root"}, {deepest, "deepest"}}) {
        const std::uintptr_t h = StreamOpen(path.c_str(), 0, 1, 0);
        ASSERT_NE(h, 0u) << path;
        char bytes[16] = {};
        EXPECT_EQ(StreamRead(bytes, 1, sizeof bytes, h), text.size());
        EXPECT_EQ(std::string(bytes, text.size()), text);
        EXPECT_EQ(StreamClose(h), 0);
    }
}

// Only folders the caller named are looked at for an archive. An archive beside a folder that merely
// holds the game, in any letter case, neither stands in for the game's data nor hides its plain files;
// named by the path, the same archive is used.
TEST_F(ArchiveStreamTest, ArchivesAboveTheNamedFoldersAreIgnored) {
    const fs::path game = folder_ / "Games" / "Quill";
    Write(game / "Data" / "a.txt", "the game's own a");
    Write(game / "Data" / "b.txt", "the game's own b");
    for (const char* planted : {"GAMES.DAT", "Games.dat", "games.dAt"}) {
        SCOPED_TRACE(planted);
        fs::current_path(folder_);
        WriteArchive(planted, {Folder("Quill", {Folder("Data", {File("a.txt", Bytes("planted a"))})})});
        fs::current_path(game);
        struct {
            std::string path;
            const char* expected;
        } cases[] = {
            {"Data/a.txt", "the game's own a"},
            {"Data/b.txt", "the game's own b"}, // not hidden by the archive that lacks it
            {"./Data/../Data/a.txt", "the game's own a"},
            {"../Quill/Data/a.txt", "the game's own a"},       // names Quill, not Games
            {(game / "Data" / "a.txt").string(), "planted a"}, // an absolute path names every folder
            {"../../Games/Quill/Data/a.txt", "planted a"},     // and so does one that climbs to it
            {"Data/a.txt", "the game's own a"},                // the cached archive is not the caller's
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            const std::uintptr_t h = StreamOpen(c.path.c_str(), 0, 1, 0);
            char bytes[64] = {};
            const std::size_t n = h == 0 ? 0 : StreamRead(bytes, 1, sizeof bytes, h);
            EXPECT_EQ(std::string(bytes, n), c.expected);
            if (h != 0) {
                EXPECT_EQ(StreamClose(h), 0);
            }
        }
        CollectUnusedArchives();
        fs::remove(folder_ / planted);
    }
    fs::current_path(folder_);
}

// Paths that name nothing below the folder they start from are no member of an archive: an open and a
// search answer as the plain folder does, and hold no archive. The stack is filled with junk before each
// call, so that a walk reading past the path it was given runs into the sanitizers instead of a zero.
TEST_F(ArchiveStreamTest, PathsThatNameNoFolderBelowTheirStart) {
    fs::create_directories("x");
    const std::uintptr_t warm = StreamOpen("Data02/Shot01.wav", 0, 1, 0); // the cache now names Data02
    ASSERT_NE(warm, 0u);
    EXPECT_EQ(StreamClose(warm), 0);
    LogCapture log;
    for (const char* path : {"", "./", ".\\", "../", "..\\", "x/../", "x\\..\\", "Data02/../", "Data02\\..\\",
                             "./Data02/../x/../"}) {
        SCOPED_TRACE(path);
        FillStackWithJunk();
        EXPECT_EQ(StreamOpen(path, 0, 1, 0), 0u); // each names a folder, which is no file
        FillStackWithJunk();
        const std::intptr_t search = StreamFindFirst(path, nullptr);
        const std::intptr_t plain = PlainFindFirst(path, nullptr);
        EXPECT_EQ(search != -1, plain != -1);
        if (search != -1) StreamFindClose(search);
        if (plain != -1) PlainFindClose(plain);
        EXPECT_EQ(GetArchiveSlot(0)->referenceCount, 0);
    }
    EXPECT_TRUE(log.lines.empty()); // no archive was asked for a member
}

// Names with double-byte characters, packed from UTF-8 names as pack-archive packs them. In code page
// 932 the second bytes of ソ (83 5C) and 表 (95 5C) are '\', those of ツ (83 63) and Ｂ (82 61) are a-z;
// inside the archive each character stays whole and unchanged, so it is no separator and is not
// upper-cased. The folders in front of the archive are bytes on disk: "テスト" ends in 0x88, a lead byte
// by code page 932 that must not take the '/' after it.
class DoubleByteNamesTest : public StreamOperationsTest {
  protected:
    void SetUp() override {
        StreamOperationsTest::SetUp();
        SetArchiveExtension("dat");
        SetArchiveKeyString(kDataArchiveKeyString);
        for (const auto& file : kFiles) Write(fs::path("src") / file.utf8, file.content);
        for (const char* front : kFronts) PackFolder("src", std::string(front) + "Data01.dat");
        WriteArchive("Other.dat", {File("o", Bytes("other"))});
    }
    void TearDown() override {
        CollectUnusedArchives();
        EXPECT_EQ(CountOpenArchives(), 0);
        StreamOperationsTest::TearDown();
    }
    // The names a search lists, "." and ".." left out.
    static std::vector<std::string> Search(const std::string& pattern) {
        std::vector<std::string> names;
        KitFindData found;
        const std::intptr_t h = StreamFindFirst(pattern.c_str(), &found);
        if (h == -1) return names;
        do {
            if (std::strcmp(found.name, ".") != 0 && std::strcmp(found.name, "..") != 0)
                names.push_back(found.name);
        } while (StreamFindNext(h, &found) == 0);
        StreamFindClose(h);
        std::sort(names.begin(), names.end());
        return names;
    }

    struct PackedFile {
        const char* utf8;  // as on disk
        const char* cp932; // as the game names it, inside Data01
        const char* content;
    };
    static constexpr PackedFile kFiles[] = {
        {"ソ.bmp", "\x83\x5c.bmp", "so"},
        {"表.bmp", "\x95\x5c.bmp", "hyou"},
        {"ツ.txt", "\x83\x63.txt", "tsu"},
        {"Ｂ.wav", "\x82\x61.wav", "full-width b"},
        {"表/ソＢ.txt", "\x95\x5c/\x83\x5c\x82\x61.txt", "in a folder"},
        {"表/ツ/x.txt", "\x95\x5c/\x83\x63/x.txt", "two folders down"},
        {"aソb表cツdＢe.txt",
         "a\x83\x5c"
         "b\x95\x5c"
         "c\x83\x63"
         "d\x82\x61"
         "e.txt",
         "mixed"},
    };
    static constexpr const char* kFronts[] = {"", "データ/", "テスト/"};
};

TEST_F(DoubleByteNamesTest, OpenThroughTheWalkAndTheCache) {
    for (const char* front : kFronts) {
        const std::string archive = std::string(front) + "Data01/";
        for (const auto& file : kFiles) {
            std::string backslashed = file.cp932; // the same name with '\' between its components
            for (std::size_t i = 0; i < backslashed.size(); ++i) {
                if (IsLeadByte(static_cast<unsigned char>(backslashed[i]), 1)) {
                    ++i;
                } else if (backslashed[i] == '/') {
                    backslashed[i] = '\\';
                }
            }
            for (const std::string& name : {std::string(file.cp932), backslashed}) {
                SCOPED_TRACE(archive + name);
                ASSERT_EQ(ReadAll("Other/o"), "other"); // the next open walks
                EXPECT_EQ(ReadAll(archive + name), file.content);
                EXPECT_EQ(ReadAll(archive + name), file.content); // from the cache
            }
        }
        SCOPED_TRACE(archive);
        // ASCII letters match in any case; a double-byte character only as it is.
        EXPECT_EQ(ReadAll(archive + "A\x83\x5c"
                                    "B\x95\x5c"
                                    "C\x83\x63"
                                    "D\x82\x61"
                                    "E.TXT"),
                  "mixed");
        EXPECT_EQ(ReadAll(archive + "\x82\x41.wav"), "<missing>");
        EXPECT_EQ(ReadAll(archive + "\x95\x5c/../\x83\x63.TXT"), "tsu");
        EXPECT_EQ(ReadAll(archive + "\x83\x5c../../\x83\x63.txt"), "tsu"); // the name ソ.., then ".."
        EXPECT_EQ(ReadAll(archive + "\x95\x5c\\.\\\x83\x63\\x.txt"), "two folders down");
    }
}

// Every name a search lists opens again by that name, and patterns hold double-byte characters too.
TEST_F(DoubleByteNamesTest, SearchedNamesOpenAgain) {
    for (const char* front : kFronts) {
        const std::string archive = std::string(front) + "Data01/";
        SCOPED_TRACE(archive);
        std::vector<std::string> opened;
        std::vector<std::string> folders = {""};
        while (!folders.empty()) {
            const std::string folder = folders.back();
            folders.pop_back();
            for (const std::string& name : Search(archive + folder + "*")) {
                KitFindData found;
                const std::intptr_t h = StreamFindFirst((archive + folder + name).c_str(), &found);
                ASSERT_NE(h, -1) << folder + name;
                StreamFindClose(h);
                if (found.isDirectory) {
                    folders.push_back(folder + name + "/");
                } else {
                    EXPECT_NE(ReadAll(archive + folder + name), "<missing>") << folder + name;
                    opened.push_back(folder + name);
                }
            }
        }
        std::sort(opened.begin(), opened.end());
        std::vector<std::string> expected;
        for (const auto& file : kFiles) expected.push_back(file.cp932);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(opened, expected);

        EXPECT_EQ(Search(archive + "\x83\x5c*"), std::vector<std::string>{"\x83\x5c.bmp"});
        EXPECT_EQ(Search(archive + "?.BMP"), (std::vector<std::string>{"\x83\x5c.bmp", "\x95\x5c.bmp"}));
        EXPECT_EQ(Search(archive + "\x82\x61.*"), std::vector<std::string>{"\x82\x61.wav"});
        EXPECT_EQ(Search(archive + "\x82\x41.*"), std::vector<std::string>{});
        EXPECT_EQ(Search(archive + "\x95\x5c\\*.TXT"), std::vector<std::string>{"\x83\x5c\x82\x61.txt"});
        EXPECT_EQ(Search(archive + "\x95\x5c/\x83\x63/*"), std::vector<std::string>{"x.txt"});
    }
}

// Inside an archive ".." follows the archive's character set when the archive is chosen as in the
// member's path. "ソ.." (83 5C 2E 2E) is one name, which the ".." after it removes, so
// Data03/ソ../../outside.txt is the member OUTSIDE.TXT of Data03. Read as plain bytes, 5C would separate
// and the path would climb out of Data03 to the outside.txt beside the archive, which the file system
// reaches once Data03 holds a folder named 83: that file is never served, with such a folder or
// without, through the walk, the cache or a search.
TEST_F(DoubleByteNamesTest, DotsAfterADoubleByteCharacterStayInTheArchive) {
    WriteArchive("Data03.dat", {File("outside.txt", Bytes("the member"))});
    Write("outside.txt", "beside the archive");
    const std::string path = "Data03/\x83\x5c../../outside.txt";
    for (const bool bait : {false, true}) {
        SCOPED_TRACE(bait ? "with a folder 83 in Data03" : "with no such folder");
        if (bait) Write(fs::path("Data03") / "\x83" / "outside.txt", "in the folder 83");
        ASSERT_EQ(ReadAll("Other/o"), "other"); // the next open walks
        EXPECT_EQ(ReadAll(path), "the member");
        EXPECT_EQ(ReadAll(path), "the member"); // from the cache
        KitFindData found;
        const std::intptr_t h = StreamFindFirst(path.c_str(), &found);
        ASSERT_NE(h, -1);
        EXPECT_STREQ(found.name, "outside.txt");
        EXPECT_EQ(found.sizeLow, 10u); // the member's size, not the disk file's
        StreamFindClose(h);
    }
}

// A path is read as a full path before an archive is chosen: ".." applies over the whole of it, the part
// after an archive's folder read by that archive's character set. A path that climbs back out of an
// archive's folder leaves that archive, and is covered, if at all, by the archive of a folder it does go
// into. The game's folder is one below the scratch folder, so that the file system's own reading of a
// path, which climbs from folders on disk and splits at every 5C byte, would reach the decoys above it
// and in Data03's folder 83.
class ClimbingOutOfArchivesTest : public StreamOperationsTest {
  protected:
    void SetUp() override {
        StreamOperationsTest::SetUp();
        SetArchiveExtension("dat");
        SetArchiveKeyString(kDataArchiveKeyString);
        Write("outside.txt", "above the game");
        fs::create_directories("Game");
        fs::current_path("Game");
        WriteArchive("Data01.dat",
                     {File("Y", Bytes("Data01's Y")),
                      Folder("DATA02", {File("SHOT01.WAV", Bytes("Data01's DATA02/SHOT01.WAV"))})});
        WriteArchive("Data02.dat", {File("SHOT01.WAV", Bytes("Data02's SHOT01.WAV")),
                                    File("Y", Bytes("Data02's Y, the member")),
                                    Folder("DATA01", {File("Y", Bytes("Data02's DATA01/Y"))})});
        WriteArchive("Data03.dat", {File("OUTSIDE.TXT", Bytes("Data03's OUTSIDE.TXT"))});
        WriteArchive("Other.dat", {File("o", Bytes("other"))});
        Write("y", "the plain y");
        Write("outside.txt", "the plain outside.txt");
        Write("Data01/y", "the plain Data01/y");
        Write("Data02/Shot01.wav", "the plain Data02/Shot01.wav");
        Write(fs::path("Data03") / "\x83" / "outside.txt", "in Data03's folder 83 (decoy)");
    }
    void TearDown() override {
        fs::current_path(folder_);
        CollectUnusedArchives();
        EXPECT_EQ(CountOpenArchives(), 0);
        StreamOperationsTest::TearDown();
    }
};

TEST_F(ClimbingOutOfArchivesTest, DotsApplyBeforeTheArchiveIsChosen) {
    const std::string game = (folder_ / "Game").string();
    const struct {
        std::string path;
        const char* expected; // what the open reads; "<missing>" when it fails
    } cases[] = {
        {"Data02/x/../../y", "the plain y"},
        {"Data01/sub/../../Data02/Shot01.wav", "Data02's SHOT01.WAV"},
        {"Data02/x/../../Data01/y", "Data01's Y"},
        {"Data03/\x83\x5c../../outside.txt", "Data03's OUTSIDE.TXT"}, // ソ.. is a name, which ".." removes
        {"Data03/\x83\x5c../../../outside.txt", "the plain outside.txt"},
        {"Data03/\x83\x5c/../../outside.txt", "the plain outside.txt"}, // ソ, then two ".."
        {"Data02\\x\\..\\..\\Data01\\y", "Data01's Y"},
        {"Data02/x/../../../Game/Data02/Shot01.wav", "Data02's SHOT01.WAV"},
        {"Data02/x/../../../outside.txt", "above the game"},
        {game + "/Data02/x/../../y", "the plain y"},
        {game + "/Data02/x/../../Data01/y", "Data01's Y"},
        {"Data02/x/../../Data02/x/../y", "Data02's Y, the member"},
        // As before: inside the archive, back into it, and a path that names no file.
        {"Data02/../Data02/Shot01.wav", "Data02's SHOT01.WAV"},
        {"Data02/x/../Shot01.wav", "Data02's SHOT01.WAV"},
        {"Data02/x/..", "<missing>"},
        {"Data02/x/../..", "<missing>"},
        {"Data02/x/../../Data01/", "<missing>"},
        {"Data02/x/../../", "<missing>"},
    };
    for (const auto& c : cases) {
        // Cold, and warm with each archive the path goes through or leaves as the one found last.
        for (const char* before : {"Other/o", "Data01/Y", "Data02/Y", "Data03/OUTSIDE.TXT", ""}) {
            SCOPED_TRACE(c.path + (before[0] != '\0' ? std::string(" after ") + before : " again"));
            if (before[0] != '\0') {
                ASSERT_NE(ReadAll(before), "<missing>");
            }
            EXPECT_EQ(ReadAll(c.path), c.expected);
            // A search finds the same file: the member's size, or the plain file's.
            KitFindData found;
            const std::intptr_t h = StreamFindFirst(c.path.c_str(), &found);
            if (std::string(c.expected) == "<missing>") {
                EXPECT_EQ(h, -1);
            } else {
                ASSERT_NE(h, -1);
                EXPECT_EQ(found.sizeLow, std::strlen(c.expected));
                StreamFindClose(h);
            }
        }
    }
    for (int i = 0; i < kArchiveTableSize; ++i) {
        if (GetArchiveSlot(i) != nullptr) {
            EXPECT_EQ(GetArchiveSlot(i)->referenceCount, 0) << i;
        }
    }
}

// The archive's own code page decides: with 936 every byte from 0x80 leads a double-byte character.
TEST_F(DoubleByteNamesTest, ArchiveCodePageDecides) {
    WriteArchive("Gbk.dat", {File("\xa1\x5c", Bytes("a1 5c")), File("\xa1\x61", Bytes("a1 61"))}, 5, true,
                 kDataArchiveKeyString, 936);
    EXPECT_EQ(ReadAll("Gbk/\xa1\x5c"), "a1 5c");
    EXPECT_EQ(ReadAll("gbk\\\xa1\x61"), "a1 61");
    EXPECT_EQ(ReadAll("Gbk/\xa1\x41"), "<missing>");
    EXPECT_EQ(Search("Gbk/?"), (std::vector<std::string>{"\xa1\x5c", "\xa1\x61"}));
}

// In deferred mode the bytes of a read are final once the idle check says 1, or after the next call.
TEST_F(ArchiveStreamTest, DeferredReadsThroughTheStreamOperations) {
    WriteArchive("Data03.dat",
                 {File("Stored.bin", NoiseBytes(64, 5)), File("Packed.bin", PatternBytes(4000))}, 5, true);
    const std::vector<std::uint8_t> noise = NoiseBytes(64, 5);
    std::vector<std::uint8_t> bytes(64);
    std::uintptr_t h = StreamOpen("Data03/Stored.bin", 0, 1, 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(StreamRead(bytes.data(), 1, bytes.size(), h), 64u);
    EXPECT_EQ(StreamIsIdle(h), 1);
    EXPECT_EQ(bytes, noise);
    EXPECT_EQ(StreamSeek(h, 32, 0), 0);
    EXPECT_EQ(StreamRead(bytes.data(), 1, 8, h), 8u);
    EXPECT_EQ(StreamTell(h), 40);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              std::vector<std::uint8_t>(noise.begin() + 32, noise.begin() + 40));
    EXPECT_EQ(StreamClose(h), 0);

    h = StreamOpen("Data03/Packed.bin", 0, 1, 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(StreamIsIdle(h), 1);
    std::vector<std::uint8_t> packed(4000);
    EXPECT_EQ(StreamRead(packed.data(), packed.size(), 1, h), 1u);
    EXPECT_EQ(packed, PatternBytes(4000));
    EXPECT_EQ(StreamClose(h), 0);
}

// Lookups reuse what they learnt of the folders: an archive named in another letter case is opened by
// its spelling on disk from then on, and a folder's listing is read again only once the folder changes.
TEST_F(ArchiveStreamTest, LookupsDoNotListFoldersAgainUntilTheyChange) {
    Write("Data/f.txt", "plain f");
    FolderClock clock(folder_, std::chrono::hours(1));
    const auto settle = [&clock](const fs::path& folder) {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
        clock.ShowLater(folder, std::chrono::hours(1));
    };
    settle(folder_);
    const auto readAll = [](const char* path) {
        const std::uintptr_t h = StreamOpen(path, 0, 1, 0);
        char bytes[64] = {};
        const std::size_t n = h == 0 ? 0 : StreamRead(bytes, 1, sizeof bytes, h);
        if (h != 0) StreamClose(h);
        return std::string(bytes, n);
    };
    EXPECT_EQ(readAll("Data/f.txt"), "plain f");
    const long listed = PlainFolderListingCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(readAll("Data/f.txt"), "plain f");
    EXPECT_EQ(PlainFolderListingCount(), listed);

    // A new archive changes the folder, and the next open sees it.
    WriteArchive("DATA.DAT", {File("f.txt", Bytes("archived f"))});
    EXPECT_EQ(readAll("Data/f.txt"), "archived f");
    settle(folder_);
    CollectUnusedArchives();
    EXPECT_EQ(readAll("data/F.TXT"), "archived f");
    const long afterArchive = PlainFolderListingCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(readAll("Data/f.txt"), "archived f");
    EXPECT_EQ(PlainFolderListingCount(), afterArchive);
}

// The bytes a path gives through the stream operations, or "<missing>" when it does not open.
std::string ReadWhole(const std::string& path) {
    const std::uintptr_t h = StreamOpen(path.c_str(), 0, 1, 0);
    if (h == 0) return "<missing>";
    char bytes[64] = {};
    const std::size_t n = StreamRead(bytes, 1, sizeof bytes, h);
    StreamClose(h);
    return std::string(bytes, n);
}

// A kept folder listing only saves work: an archive that lies beside a named folder when a file is
// opened is used, whatever was done to the folder after its listing was read.
TEST_F(ArchiveStreamTest, ArchivesBesideAFolderAreFoundWhateverItsKeptListingSays) {
    enum Change { kArchiveAddedTimesPutBack, kFolderReplacedSameInodeAndTimes };
    struct Row {
        const char* what;
        long secondsBack;                      // the folder's times: whole seconds this far in the past
        std::chrono::milliseconds judgedLater; // how long after the folder's last change it is listed
        bool kept;                             // whether the listing is kept at all
        Change change;
    } rows[] = {
        {"tar, rsync -t, cp -p or unzip puts the folder's time back", 3600, std::chrono::hours(1), true,
         kArchiveAddedTimesPutBack},
        {"a new folder with the old one's inode and time", 3600, std::chrono::hours(1), true,
         kFolderReplacedSameInodeAndTimes},
        // Read a second after the folder's last change, as a file system keeping times in whole or
        // even seconds records it; the archive is added within the same tick and leaves its time alone.
        {"an archive added within a two-second tick", 0, std::chrono::seconds(1), false,
         kArchiveAddedTimesPutBack},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string game = "Game" + std::to_string(number++);
        const std::string path = game + "/Data/f.txt";
        Write(path, "plain f");
        const timespec times = WholeSecondsAgo(row.secondsBack);
        ASSERT_TRUE(SetFileTimes(game, times));
        const FolderClock later(game, row.judgedLater);
        EXPECT_EQ(ReadWhole(path), "plain f");
        const long listed = PlainFolderListingCount();
        EXPECT_EQ(ReadWhole(path), "plain f");
        if (row.kept) {
            EXPECT_EQ(PlainFolderListingCount(), listed) << "the listing was not kept";
        } else {
            EXPECT_GT(PlainFolderListingCount(), listed) << "the listing was kept";
        }

        if (row.change == kFolderReplacedSameInodeAndTimes) {
            // Freed inode numbers are soon handed out again; take a new folder that got the old one's,
            // when one does within a few tries.
            struct stat old {};
            ASSERT_EQ(::stat(game.c_str(), &old), 0);
            fs::remove_all(game);
            for (int i = 0; i < 64; ++i) {
                const std::string spare = "spare" + std::to_string(i);
                fs::create_directory(spare);
                struct stat made {};
                if (::stat(spare.c_str(), &made) == 0 && made.st_ino == old.st_ino) {
                    fs::rename(spare, game);
                    break;
                }
            }
            for (int i = 0; i < 64; ++i) fs::remove("spare" + std::to_string(i));
            fs::create_directory(game);
            Write(path, "plain f");
        }
        WriteArchive(game + "/Data.dat", {File("f.txt", Bytes("archived f"))});
        ASSERT_TRUE(SetFileTimes(game, times));
        // In another case first: the lookup cache would otherwise answer it from the archive just found.
        EXPECT_EQ(ReadWhole(game + "/data/F.TXT"), "archived f");
        EXPECT_EQ(ReadWhole(path), "archived f");
        CollectUnusedArchives();
    }
}

// A folder the player may enter but not list (as mode 0711 is to all but its owner): its archive opens
// by name, so it is used. Root lists every folder, so the opens run in a child with the rights of an
// ordinary user.
class UnlistableFolderOptional : public ArchiveStreamTest {};

TEST_F(UnlistableFolderOptional, ArchiveBesideTheFolderIsStillUsed) {
    Write("Game/Data/f.txt", "plain f");
    WriteArchive("Game/Data.dat", {File("f.txt", Bytes("archived f"))});
    for (const char* file : {"Game/Data.dat", "Game/Data/f.txt"}) ASSERT_EQ(::chmod(file, 0644), 0);
    ASSERT_EQ(::chmod("Game/Data", 0755), 0);
    ASSERT_EQ(::chmod("Game", 0111), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);
    constexpr int kCannotTest = 77;
    const int result = RunInChild(10, [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCannotTest;
        if (::access("Game/Data.dat", R_OK) != 0 || ::opendir("Game") != nullptr) return kCannotTest;
        return ReadWhole("Game/Data/f.txt") == "archived f" && ReadWhole("GAME/DATA/F.TXT") == "archived f"
                   ? 0
                   : 1;
    });
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    ASSERT_EQ(::chmod("Game", 0755), 0);
    if (result == kCannotTest) GTEST_SKIP() << "no ordinary user's rights to take, or the folder is listable";
    EXPECT_EQ(result, 0) << (result == kChildDidNotFinish ? "the open hung or crashed"
                                                          : "the plain file was served");
}

// A FIFO where an archive or a data file is expected is refused at once: an archive that is not one
// leaves its folder uncovered, and a data file that is not one is missing. Each open runs in a child
// that is stopped if it hangs.
TEST_F(ArchiveStreamTest, FifosAndDevicesAreRefusedWithoutWaiting) {
    Write("Data01/Title.bmp", "plain title");
    ASSERT_EQ(::mkfifo("Data01.dat", 0644), 0);
    ASSERT_EQ(::mkfifo("Data01/Pipe.bmp", 0644), 0);
    // An archive that was open and is idle now, its file swapped for a FIFO.
    ASSERT_EQ(ReadWhole("Data02/Shot01.wav"), "0123456789ABCDEFGHIJ");
    fs::remove("Data02.dat");
    ASSERT_EQ(::mkfifo("Data02.dat", 0644), 0);
    struct {
        const char* path;
        const char* expected;
    } rows[] = {
        {"Data01/Title.bmp", "plain title"}, {"data01/TITLE.BMP", "plain title"},
        {"Data01/Pipe.bmp", "<missing>"},    {"DATA01/PIPE.BMP", "<missing>"},
        {"Data02/Shot01.wav", "<missing>"}, // the archive still covers its folder
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string expected = row.expected;
        const std::string path = row.path;
        EXPECT_EQ(RunInChild(10, [&] { return ReadWhole(path) == expected ? 0 : 1; }), 0);
    }
    // And once the idle archive is gone, its FIFO leaves the folder uncovered.
    CollectUnusedArchives();
    EXPECT_EQ(
        RunInChild(10, [] { return ReadWhole("Data02/Shot01.wav") == "plain beside the archive" ? 0 : 1; }),
        0);
}

// Restores the soft descriptor limit on the way out.
class DescriptorLimit {
  public:
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ok_ = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    bool ok_ = false;
};

// Idle archives hold no descriptor: members of 300 archives opened in turn under a limit of 128.
TEST_F(ArchiveStreamTest, ManyArchivesUnderASmallDescriptorLimit) {
    WriteArchive("Many/A0.dat", {File("M", Bytes("member")), File("P", PatternBytes(2000))}, 5, true);
    for (int i = 1; i < 300; ++i) fs::copy_file("Many/A0.dat", "Many/A" + std::to_string(i) + ".dat");
    DescriptorLimit limit(128);
    ASSERT_TRUE(limit.ok());
    const int filesBefore = PlainFileOpenCount();
    for (int i = 0; i < 300; ++i) {
        for (const char* member : {"/M", "/P"}) {
            const std::string path = "Many/A" + std::to_string(i) + member;
            const std::uintptr_t h = StreamOpen(path.c_str(), 0, 1, 0);
            ASSERT_NE(h, 0u) << path;
            char byte = 0;
            EXPECT_EQ(StreamRead(&byte, 1, 1, h), 1u);
            EXPECT_EQ(StreamClose(h), 0);
        }
    }
    EXPECT_EQ(CountOpenArchives(), 300);
    EXPECT_EQ(PlainFileOpenCount(), filesBefore);
}

// When the system has no descriptor left, opens fail cleanly: nothing stays behind, archives keep
// their references and idle ones stay open with their tables (closing them would free no descriptor),
// and once descriptors are there again the same opens succeed.
TEST_F(ArchiveStreamTest, RefusedDescriptorsFailOpensCleanly) {
    WriteArchive("Other.dat", {File("O", Bytes("other"))});
    Write("Loose/plain.txt", "plain");
    const std::uintptr_t warm = StreamOpen("Other/O", 0, 1, 0);
    ASSERT_NE(warm, 0u);
    EXPECT_EQ(StreamClose(warm), 0);
    const std::uintptr_t held = StreamOpen("Data02/Shot01.wav", 0, 1, 0);
    ASSERT_NE(held, 0u);
    ASSERT_EQ(CountOpenArchives(), 2);
    struct Kept {
        int index;
        std::int32_t references;
        const std::uint8_t* tables;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < kArchiveTableSize; ++i) {
        if (const ArchiveSlot* slot = GetArchiveSlot(i))
            kept.push_back({i, slot->referenceCount, slot->context.tableRegion});
    }
    ASSERT_EQ(kept.size(), 2u);
    const int streams = CountOpenStreams();
    const int files = PlainFileOpenCount();
    const long blocks = KitMemoryBlockCount();
    const char* const paths[] = {"Other/O", "Data02/Packed.wav", "Loose/plain.txt"};
    {
        DescriptorLimit limit(64);
        ASSERT_TRUE(limit.ok());
        std::vector<int> taken;
        for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
        EXPECT_EQ(errno, EMFILE);
        for (const char* path : paths) EXPECT_EQ(StreamOpen(path, 0, 1, 0), 0u) << path;
        EXPECT_EQ(CountOpenStreams(), streams);
        EXPECT_EQ(PlainFileOpenCount(), files);
        EXPECT_EQ(KitMemoryBlockCount(), blocks);
        EXPECT_EQ(CountOpenArchives(), 2);
        for (const Kept& k : kept) {
            const ArchiveSlot* slot = GetArchiveSlot(k.index);
            EXPECT_NE(slot, nullptr) << "archive " << k.index << " was closed";
            if (slot == nullptr) continue;
            EXPECT_EQ(slot->referenceCount, k.references);
            EXPECT_EQ(slot->context.tableRegion, k.tables);
        }
        for (int fd : taken) ::close(fd);
    }
    for (const char* path : paths) {
        const std::uintptr_t h = StreamOpen(path, 0, 1, 0);
        EXPECT_NE(h, 0u) << path;
        if (h != 0) {
            EXPECT_EQ(StreamClose(h), 0);
        }
    }
    EXPECT_EQ(StreamClose(held), 0);
}

// ---- The routing switch ------------------------------------------------------------------------------

class RoutingTest : public ArchiveStreamTest {
  protected:
    void SetUp() override {
        ArchiveStreamTest::SetUp();
        saved_ = InstalledStreamSet();
        SetArchivesOffFlag(0);
    }
    void TearDown() override {
        SetArchivesOffFlag(0);
        SelectDefaultStreamSet(&saved_);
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
    EXPECT_EQ(InstalledStreamSet().open, kArchiveStreamSet.open);
    EXPECT_EQ(ReadThroughTable("Data02/Shot01.wav"), "0123456789ABCDEFGHIJ");

    // Off: the plain set serves every file.
    ChangeArchivesOff(1);
    EXPECT_EQ(InstalledStreamSet().open, kPlainStreamSet.open);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
    EXPECT_EQ(ReadThroughTable("Data02/Shot01.wav"), "plain beside the archive");
    EXPECT_EQ(ReadThroughTable("Data02/OnlyPlain.wav"), "plain only");

    ChangeArchivesOff(0);
    EXPECT_EQ(InstalledStreamSet().open, kArchiveStreamSet.open);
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
    EXPECT_EQ(InstalledStreamSet().getCurrentDirectory, own.getCurrentDirectory);
    ChangeArchivesOff(0);
    EXPECT_EQ(InstalledStreamSet().getCurrentDirectory, own.getCurrentDirectory);
    // The plain set is not the default while archives are on, however close it comes.
    EXPECT_EQ(SelectDefaultStreamSet(&kPlainStreamSet), 0);
    EXPECT_EQ(IsDefaultStreamSet(), 0);
    ChangeArchivesOff(1);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
}

// A file stays with the set that opened it: switching archives off (or installing another set) while it
// is open neither sends its handle to the plain set nor loses it.
TEST_F(RoutingTest, OpenFilesStayWithTheSetThatOpenedThem) {
    SelectDefaultStreamSet(nullptr);
    const KitFileHandle member = KitFileOpen("Data02/Shot01.wav", 0, 1, 0);
    ASSERT_NE(member, 0u);
    ChangeArchivesOff(1);
    const KitFileHandle plain = KitFileOpen("Data02/Shot01.wav", 0, 1, 0);
    ASSERT_NE(plain, 0u);
    char bytes[64] = {};
    EXPECT_EQ(KitFileSeek(member, 10, 0), 0);
    EXPECT_EQ(KitFileRead(bytes, 1, sizeof bytes, member), 10u);
    EXPECT_EQ(std::string(bytes, 10), "ABCDEFGHIJ");
    EXPECT_EQ(KitFileTell(member), 20);
    EXPECT_EQ(KitFileIsIdle(member), 1);
    EXPECT_EQ(KitFileClose(member), 0);
    EXPECT_EQ(CountOpenStreams(), 0);

    // Back on, and with a caller's own set installed: the plain file is still the plain set's.
    ChangeArchivesOff(0);
    StreamFunctionTable own = kArchiveStreamSet;
    own.read = [](void*, std::size_t, std::size_t, KitFileHandle) -> std::size_t { return 0; };
    SelectDefaultStreamSet(&own);
    EXPECT_EQ(KitFileRead(bytes, 1, 5, plain), 5u);
    EXPECT_EQ(std::string(bytes, 5), "plain");
    EXPECT_EQ(KitFileEof(plain), 0);
    EXPECT_EQ(KitFileClose(plain), 0);
    EXPECT_EQ(KitFileClose(plain), -1); // closed handles mean nothing any more
    EXPECT_EQ(KitFileRead(bytes, 1, 1, member), 0u);
}

} // namespace
