// The kit's core services: plain files with whole-element reads and case-blind paths, folder search,
// the character-set string operations, recursive locks, the log and the tracked heap.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/kit_core.h"
#include "platform/core/kit_plain_file.h"
#include "platform/core/plain_path.h"
#include "tests/support/archive_test_util.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/settled_folders.h"

namespace {

TEST(PlainFile, ReadsWholeElementsAndKeepsItsPosition) {
    ScratchFolder temp;
    WriteFileBytes(temp.File("ten.bin"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const int before = PlainFileOpenCount();
    PlainFile* file = PlainFileOpen(temp.File("ten.bin").c_str(), 0, 1, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PlainFileOpenCount(), before + 1);
    EXPECT_EQ(PlainFileIsIdle(file), 1);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(PlainFileRead(buffer, 0, 5, file), 0u); // element size 0
    EXPECT_EQ(PlainFileRead(buffer, 4, 3, file), 2u); // 10 bytes: two whole elements of 4
    EXPECT_EQ(PlainFileTell(file), 8);
    EXPECT_EQ(PlainFileEof(file), 0);
    EXPECT_EQ(PlainFileRead(buffer, 4, 1, file), 0u); // 2 bytes left: nothing, end flag set
    EXPECT_EQ(PlainFileEof(file), -1);
    EXPECT_EQ(PlainFileTell(file), 8);
    EXPECT_EQ(PlainFileSeek(file, -3, 2), 0); // from the end; clears the end flag
    EXPECT_EQ(PlainFileEof(file), 0);
    EXPECT_EQ(PlainFileRead(buffer, 1, 16, file), 3u);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(PlainFileSeek(file, 100, 0), 0); // beyond the end is allowed
    EXPECT_EQ(PlainFileTell(file), 100);
    EXPECT_EQ(PlainFileRead(buffer, 1, 1, file), 0u);
    EXPECT_EQ(PlainFileSeek(file, 2, 1), 0);
    EXPECT_EQ(PlainFileTell(file), 102);
    EXPECT_EQ(PlainFileSeek(file, 5, 9), 0); // an unknown origin gives position 0
    EXPECT_EQ(PlainFileTell(file), 0);
    EXPECT_EQ(PlainFileSeek(file, -1, 0), -1);
    EXPECT_EQ(PlainFileTell(file), 0);
    EXPECT_EQ(PlainFileClose(file), 0);
    EXPECT_EQ(PlainFileOpenCount(), before);
}

TEST(PlainFile, PathsMatchWithoutRegardToCaseAndDirectoriesAreRefused) {
    ScratchFolder temp;
    ::mkdir(temp.File("data01").c_str(), 0755);
    WriteFileBytes(temp.File("data01/kspn_title.bmp"), {1, 2, 3});
    struct Row {
        std::string path;
        bool opens;
    } rows[] = {
        {temp.File("data01/kspn_title.bmp"), true},    {temp.File("Data01/KSPN_Title.bmp"), true},
        {temp.File("DATA01\\KSPN_TITLE.BMP"), true},   {temp.File("Data01//./kspn_title.bmp"), true},
        {temp.File("Data01/missing.bmp"), false},      {temp.File("Data01"), false},
        {temp.File("data01/kspn_title.bmp/x"), false}, {"", false},
    };
    for (const Row& row : rows) {
        PlainFile* file = PlainFileOpen(row.path.c_str(), 0, 1, 0);
        EXPECT_EQ(file != nullptr, row.opens) << row.path;
        if (file != nullptr) PlainFileClose(file);
    }
}

TEST(PlainFile, CurrentDirectoryAndRelativeOpens) {
    ScratchFolder temp;
    ::mkdir(temp.File("Game").c_str(), 0755);
    WriteFileBytes(temp.File("Game/save.dat"), {9});
    char saved[260];
    ASSERT_GT(PlainGetCurrentDirectory(saved), 0);
    EXPECT_EQ(PlainSetCurrentDirectory(temp.File("no-such").c_str()), 0);
    ASSERT_NE(PlainSetCurrentDirectory(temp.File("GAME").c_str()), 0);
    char now[260];
    const int length = PlainGetCurrentDirectory(now);
    EXPECT_EQ(length, static_cast<int>(std::strlen(now)));
    EXPECT_NE(std::string(now).find("Game"), std::string::npos);
    PlainFile* file = PlainFileOpen("SAVE.DAT", 0, 1, 0);
    EXPECT_NE(file, nullptr);
    if (file != nullptr) PlainFileClose(file);
    ASSERT_NE(PlainSetCurrentDirectory(saved), 0);
}

// The program's own folder becomes the current directory, wherever it was started from; a folder that
// cannot be entered is said in one line and the current directory stays.
TEST(ProgramFolder, TheExecutablesFolderBecomesCurrent) {
    ScratchFolder temp;
    ::mkdir(temp.File("Game").c_str(), 0755);
    char started[PATH_MAX];
    ASSERT_NE(::getcwd(started, sizeof started), nullptr);
    SetKitProgramName("quillmarch");
    LogCapture log;

    EXPECT_EQ(EnterProgramFolder(temp.File("Game/quillmarch").c_str()), 0);
    char now[PATH_MAX];
    ASSERT_NE(::getcwd(now, sizeof now), nullptr);
    EXPECT_EQ(std::string(now), temp.File("Game"));

    // None: this process's own executable, which is then found by its bare name.
    EXPECT_EQ(EnterProgramFolder(nullptr), 0);
    EXPECT_EQ(::access("kit_core_test", F_OK), 0);
    EXPECT_TRUE(log.lines.empty());

    ASSERT_EQ(::chdir(started), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(EnterProgramFolder(temp.File("gone/quillmarch").c_str()), -1);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_NE(::getcwd(now, sizeof now), nullptr);
    EXPECT_STREQ(now, started);
    SetKitProgramName(nullptr);
    EXPECT_EQ(printed, "quillmarch: cannot enter the program's folder " + temp.File("gone") +
                           ": No such file or directory; the program's files are looked for in the folder it "
                           "was started from\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], printed);
}

// A FIFO where a data file is expected is refused at once, whichever way it is named. Each open runs in
// a child that is stopped if it hangs.
TEST(PlainFile, FifosAndDevicesAreRefusedWithoutWaiting) {
    ScratchFolder temp;
    ASSERT_EQ(::mkfifo(temp.File("pipe.bmp").c_str(), 0644), 0);
    struct Row {
        const char* what;
        std::string path;
        PlainFile* (*open)(const char*);
    } rows[] = {
        {"as written", temp.File("pipe.bmp"), [](const char* p) { return PlainFileOpen(p, 0, 1, 0); }},
        {"in another case", temp.File("PIPE.BMP"), [](const char* p) { return PlainFileOpen(p, 0, 1, 0); }},
        {"as archives are opened", temp.File("Pipe.bmp"),
         [](const char* p) { return PlainFileOpenListed(p, nullptr, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(RunInChild(10, [&] { return row.open(row.path.c_str()) == nullptr ? 0 : 1; }), 0);
    }
}

// A kept listing only saves work: a file added to its folder afterwards is found as written and in
// another case, even when the folder's modification time was put back as archivers do.
TEST(PlainFolderListing, KeptListingsNeverHideAFile) {
    ScratchFolder temp;
    const std::string folder = temp.File("Data");
    WriteFileBytes(folder + "/a.bin", {1});
    const timespec longAgo = WholeSecondsAgo(3600);
    ASSERT_TRUE(SetFileTimes(folder, longAgo));
    const FolderClock settled(folder, std::chrono::hours(1));
    EXPECT_EQ(PlainFolderMayHold(folder.c_str(), "B.BIN", 5), 0);
    const long listed = PlainFolderListingCount();
    EXPECT_EQ(PlainFolderMayHold(folder.c_str(), "B.BIN", 5), 0);
    ASSERT_EQ(PlainFolderListingCount(), listed) << "the listing was not kept";

    WriteFileBytes(folder + "/b.bin", {2});
    ASSERT_TRUE(SetFileTimes(folder, longAgo));
    EXPECT_EQ(PlainFolderMayHold(folder.c_str(), "B.BIN", 5), 1);
    for (const char* name : {"b.bin", "B.BIN"}) {
        for (PlainFile* file : {PlainFileOpen((folder + "/" + name).c_str(), 0, 1, 0),
                                PlainFileOpenListed((folder + "/" + name).c_str(), nullptr, 0)}) {
            EXPECT_NE(file, nullptr) << name;
            if (file != nullptr) PlainFileClose(file);
        }
    }
}

// File times on FAT go in steps of two seconds: a folder changed less than that before its listing
// was read may change again without a new time, so that listing is not kept. Each folder is read as
// long after its last change as the row says, however long the machine takes in between; one has its
// modification time put back as archivers do, which makes its change time the later one.
TEST(PlainFolderListing, KeptOnlyOnceTheFolderIsTwoSecondsOld) {
    ScratchFolder temp;
    struct Row {
        long modifiedSecondsBack; // 0: the folder's times as its making left them
        std::chrono::milliseconds readLater;
        long readsOfTwoLookups;
    } rows[] = {{0, std::chrono::milliseconds(1000), 2},
                {0, std::chrono::milliseconds(2000), 2},
                {0, std::chrono::milliseconds(3000), 1},
                {3600, std::chrono::milliseconds(1000), 2}};
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.modifiedSecondsBack) + " s back, read " +
                     std::to_string(row.readLater.count()) + " ms later");
        const std::string folder = temp.File("Data" + std::to_string(number++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (row.modifiedSecondsBack != 0) {
            ASSERT_TRUE(SetFileTimes(folder, WholeSecondsAgo(row.modifiedSecondsBack)));
        }
        const FolderClock later(folder, row.readLater);
        const long before = PlainFolderListingCount();
        EXPECT_EQ(PlainFolderMayHold(folder.c_str(), "x.dat", 5), 0);
        EXPECT_EQ(PlainFolderMayHold(folder.c_str(), "x.dat", 5), 0);
        EXPECT_EQ(PlainFolderListingCount() - before, row.readsOfTwoLookups);
    }
}

TEST(PlainFind, ListsMatchesWithSizesAndDates) {
    ScratchFolder temp;
    ::mkdir(temp.File("Sub").c_str(), 0755);
    WriteFileBytes(temp.File("a.bmp"), std::vector<std::uint8_t>(5));
    WriteFileBytes(temp.File("B.BMP"), std::vector<std::uint8_t>(7));
    WriteFileBytes(temp.File("c.wav"), {});
    KitFindData data;
    std::intptr_t handle = PlainFindFirst((temp.path() + "/*.bmp").c_str(), &data);
    ASSERT_NE(handle, -1);
    std::vector<std::string> names{data.name};
    std::uint32_t total = data.sizeLow;
    EXPECT_GE(data.lastWritten.year, 2000);
    EXPECT_GE(data.lastWritten.month, 1);
    while (PlainFindNext(handle, &data) == 0) {
        names.push_back(data.name);
        total += data.sizeLow;
    }
    EXPECT_EQ(PlainFindNext(handle, &data), -1);
    EXPECT_EQ(PlainFindClose(handle), 0);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(total, 12u);

    handle = PlainFindFirst((temp.path() + "/s?b").c_str(), &data);
    ASSERT_NE(handle, -1);
    EXPECT_STREQ(data.name, "Sub");
    EXPECT_EQ(data.isDirectory, 1);
    PlainFindClose(handle);
    EXPECT_EQ(PlainFindFirst((temp.path() + "/*.mid").c_str(), &data), -1);
    int all = 0;
    handle = PlainFindFirst((temp.path() + "/*.*").c_str(), nullptr);
    ASSERT_NE(handle, -1);
    for (all = 1; PlainFindNext(handle, nullptr) == 0;) ++all;
    PlainFindClose(handle);
    EXPECT_EQ(all, 6); // ".", "..", Sub and the three files
    EXPECT_EQ(PlainFindFirst((temp.path() + "/nowhere/*").c_str(), &data), -1);
}

TEST(KitStrings, LeadBytesAndPositions) {
    struct Lead {
        unsigned byte;
        int code;
        int lead;
    } leads[] = {{0x80, 1, 0}, {0x81, 1, 1}, {0x9F, 0, 1}, {0xA0, 1, 0}, {0xE0, 1, 1}, {0xFC, 1, 1},
                 {0xFD, 1, 0}, {0x80, 2, 1}, {0xA0, 3, 1}, {0xFF, 4, 1}, {0x7F, 4, 0}, {0x41, 1, 0}};
    for (const Lead& row : leads)
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(row.byte), row.code), row.lead)
            << row.byte << " " << row.code;

    const char* text = "a\x82\xA0"
                       "b\x81"; // a, a double-byte character, b, a lone lead byte at the end
    const int expected[] = {0, 1, 2, 0, 0, -1, -1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ClassifyBytePosition(text, i, 1), expected[i]) << i;
}

TEST(KitStrings, SearchAndUpperCaseStepOverDoubleByteCharacters) {
    SetKitCharSet(1);
    // 0x95 0x5C is one character whose second byte is '\'.
    const char* path = "\x95\x5C\\x";
    EXPECT_EQ(FindSingleByteChar(path, '\\'), path + 2);
    EXPECT_EQ(FindSingleByteChar("", 'a'), nullptr);
    EXPECT_EQ(FindSingleByteChar("abc", 'z'), nullptr);
    char text[] = "ab\x82\x61z\x81";
    UpperCaseString(text);
    EXPECT_STREQ(text, "AB\x82\x61Z\x81");
    SetKitCharSet(0);

    EXPECT_EQ(StringsDiffer("same", "same"), 0);
    EXPECT_EQ(StringsDiffer("same", "Same"), 1);
    EXPECT_EQ(LeadingBytesDiffer("ab\0x", "ab\0y", 3), 0);
    EXPECT_EQ(LeadingBytesDiffer("ab\0x", "ab\0y", 4), 1);
    char small[4];
    EXPECT_EQ(CopyStringBounded(small, sizeof(small), "abc"), 3);
    EXPECT_EQ(CopyStringBounded(small, sizeof(small), "abcdef"), -1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(KitCharSetFromCodePage(949), 2);
    EXPECT_EQ(KitCharSetFromCodePage(437), 1);
}

TEST(KitLock, OwnerMayEnterAgainOthersWait) {
    KitLock* lock = nullptr;
    ASSERT_EQ(InitKitLock(&lock), 0);
    EnterKitLock(lock, "RuZuzided_", 10);
    EnterKitLock(lock, "RuZuzided_", 11);
    EXPECT_STREQ(KitLockOwnerModule(lock), "RuZuzided_");
    EXPECT_EQ(KitLockOwnerLine(lock), 11);
    std::atomic<int> counter{0}; // read here while the other thread may write it
    std::thread other([&] {
        EnterKitLock(lock, "other", 1);
        ++counter;
        LeaveKitLock(lock);
    });
    ::usleep(20000);
    EXPECT_EQ(counter, 0); // still held twice by this thread
    LeaveKitLock(lock);
    ::usleep(20000);
    EXPECT_EQ(counter, 0);
    LeaveKitLock(lock);
    other.join();
    EXPECT_EQ(counter, 1);
    DeleteKitLock(&lock);
}

TEST(KitLog, WritesOnlyWhenEnabled) {
    ScratchFolder temp;
    const std::string path = temp.File("kit.log");
    SetKitLogFilePath(path.c_str());
    std::vector<std::string> seen;
    SetKitLogObserver(
        [](const char* text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); },
        &seen);
    SetKitLogEnabled(0);
    EXPECT_EQ(WriteKitLog("hidden\n"), 0);
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    SetKitLogEnabled(1);
    EXPECT_EQ(WriteKitLog("shown\n"), 0);
    WriteKitLog("again\n");
    SetKitLogEnabled(0);
    SetKitLogObserver(nullptr, nullptr);
    SetKitLogFilePath(nullptr);
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "shown\nagain\n");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(KitMemory, BlocksAreCountedAndFailureCanBeForced) {
    const long before = KitMemoryBlockCount();
    void* a = AllocateKitMemory(100, "RuZuzided_", 1);
    void* empty = AllocateKitMemory(0, "RuZuzided_", 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(KitMemoryBlockCount(), before + 2);
    KitMemoryFailAfter(1);
    void* b = AllocateKitMemory(8, "RuZuzided_", 3);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(AllocateKitMemory(8, "RuZuzided_", 4), nullptr);
    KitMemoryFailAfter(-1);
    EXPECT_EQ(AllocateKitMemory(static_cast<std::size_t>(-1), "RuZuzided_", 5), nullptr);
    FreeKitMemory(a);
    FreeKitMemory(b);
    FreeKitMemory(empty);
    EXPECT_EQ(FreeKitMemory(nullptr), 0);
    EXPECT_EQ(KitMemoryBlockCount(), before);
}

} // namespace
