// The kit's file layer: the plain set in table form, the forwarders, whole-file reads and the settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/archive_settings.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/file/kit_file.h"
#include "platform/file/kit_stream_routing.h"
#include "platform/media/kit_test.h"
#include "tests/support/media_fixtures.h"

namespace {

// The table as the process found it, taken before any test runs. This suite never starts the kit, so
// every test here runs before kit start-up.
const StreamFunctionTable g_setAtProcessStart = InstalledStreamSet();

// memcmp compares the whole object, padding included, so two tables count as the same only when
// every slot holds the same function address.
bool SameSet(const StreamFunctionTable& a, const StreamFunctionTable& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Puts the table back whatever a test installed.
class FileLayer : public ::testing::Test {
  protected:
    // The constructor copies the table that is installed before the test body changes it. The
    // destructor reinstalls that copy, so each test starts from the table the previous one found.
    FileLayer() : saved_(InstalledStreamSet()) {}
    // The destructor body runs before the members are destroyed, so the table is put back while
    // folder_ still exists.
    ~FileLayer() override { SelectDefaultStreamSet(&saved_); }
    ScratchFolder folder_;
    StreamFunctionTable saved_;
};

// The ten-byte file holds each offset as its value. Seeking with origin 2 and offset 0 puts the
// position at the end, so Tell reports the length, 10. From offset 6, asking for 2 elements of 4
// bytes finds only 4 bytes left, so one element is counted. Eof still reports 0 after that read.
// Only the next read, which gets nothing, makes it report -1.
TEST_F(FileLayer, PlainSetReadsSeeksAndReportsTheEnd) {
    SelectDefaultStreamSet(&kPlainStreamSet);
    const std::string path = folder_.Write("ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The count is taken as a baseline and not assumed to be zero, so files open elsewhere don't
    // upset the check.
    const int openBefore = KitTestOpenPlainFiles();
    const KitFileHandle file = KitFileOpen(path.c_str(), 0, 1, 0);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(KitTestOpenPlainFiles(), openBefore + 1);
    EXPECT_EQ(KitFileIsIdle(file), 1);
    EXPECT_EQ(KitFileSeek(file, 0, 2), 0);
    EXPECT_EQ(KitFileTell(file), 10);
    EXPECT_EQ(KitFileSeek(file, 6, 0), 0);
    unsigned char bytes[8] = {};
    EXPECT_EQ(KitFileRead(bytes, 4, 2, file), 1u); // one whole element remains
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(KitFileEof(file), 0);
    EXPECT_EQ(KitFileRead(bytes, 4, 1, file), 0u);
    EXPECT_EQ(KitFileEof(file), -1);
    EXPECT_EQ(KitFileClose(file), 0);
    EXPECT_EQ(KitTestOpenPlainFiles(), openBefore);
}

// Every call on handle 0 must fail: -1 for the calls that return a status, and 0 elements for a
// read.
TEST_F(FileLayer, PlainSetRefusesMissingFilesAndTheNullHandle) {
    SelectDefaultStreamSet(&kPlainStreamSet);
    EXPECT_EQ(KitFileOpen((folder_.path() + "/none").c_str(), 0, 1, 0), 0u);
    EXPECT_EQ(KitFileOpen(nullptr, 0, 1, 0), 0u);
    EXPECT_EQ(KitFileClose(0), -1);
    EXPECT_EQ(KitFileTell(0), -1);
    EXPECT_EQ(KitFileSeek(0, 0, 0), -1);
    char byte;
    EXPECT_EQ(KitFileRead(&byte, 1, 1, 0), 0u);
    EXPECT_EQ(KitFileEof(0), -1);
    EXPECT_EQ(KitFileIsIdle(0), -1);
}

TEST_F(FileLayer, ForwardersFailCleanlyOnEmptySlots) {
    // The empty braces value-initialise the table, so every slot is null. Each forwarder, and each
    // call built on the table, must then report failure instead of calling through.
    const StreamFunctionTable empty{};
    SelectDefaultStreamSet(&empty);
    char buffer[260];
    EXPECT_EQ(KitFileOpen("x", 0, 1, 0), 0u);
    EXPECT_EQ(KitFileClose(1), -1);
    EXPECT_EQ(KitFileTell(1), -1);
    EXPECT_EQ(KitFileSeek(1, 0, 0), -1);
    EXPECT_EQ(KitFileRead(buffer, 1, 1, 1), 0u);
    EXPECT_EQ(KitFileEof(1), -1);
    EXPECT_EQ(KitFileIsIdle(1), -1);
    EXPECT_EQ(KitSetCurrentDirectory("/"), -1);
    EXPECT_EQ(KitGetCurrentDirectory(buffer), -1);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(KitReadWholeFile("x", &bytes), -1);
}

// Each byte is i*7 cut to 8 bits, so the pattern repeats every 256 bytes (i=37 gives 259, stored
// as 3). No table is selected here, so the read goes through the one the fixture found installed.
TEST_F(FileLayer, WholeFileReadGivesExactlyTheBytes) {
    std::vector<unsigned char> content(70000);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<unsigned char>(i * 7);
    const std::string path = folder_.Write("big.bin", content);
    std::vector<unsigned char> bytes;
    ASSERT_EQ(KitReadWholeFile(path.c_str(), &bytes), 0);
    EXPECT_EQ(bytes, content);
}

TEST_F(FileLayer, WholeFileReadRefusesWhatLoadersCannotUse) {
    // The vector starts out non-empty so the test can see that the refused empty file clears it
    // instead of leaving the old bytes.
    std::vector<unsigned char> bytes = {1, 2, 3};
    const int openBefore = KitTestOpenPlainFiles();
    EXPECT_EQ(KitReadWholeFile(folder_.Write("empty.bin", {}).c_str(), &bytes), -1);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(KitReadWholeFile((folder_.path() + "/none").c_str(), &bytes), -1);
    EXPECT_EQ(KitReadWholeFile(folder_.path().c_str(), &bytes), -1);
    EXPECT_EQ(KitReadWholeFile(nullptr, &bytes), -1);
    EXPECT_EQ(KitReadWholeFile("x", nullptr), -1);
    // None of the refused cases may leave a plain file open.
    EXPECT_EQ(KitTestOpenPlainFiles(), openBefore);
}

// A stream whose read delivers less than it was asked for must not pass as a whole file.
TEST_F(FileLayer, WholeFileReadRefusesAShortRead) {
    // A copy of the plain set where only read is replaced: open and close still work, but every
    // read delivers 0 elements.
    StreamFunctionTable shortReads = kPlainStreamSet;
    const std::string path = folder_.Write("short.bin", {1, 2, 3, 4});
    shortReads.read = [](void*, std::size_t, std::size_t, KitFileHandle) -> std::size_t { return 0; };
    SelectDefaultStreamSet(&shortReads);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(KitReadWholeFile(path.c_str(), &bytes), -1);
    // The refusal also leaves the output empty, not partly filled.
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileLayer, CurrentDirectoryGoesThroughTheTable) {
    SelectDefaultStreamSet(&kPlainStreamSet);
    char before[260] = {};
    // A positive result from the get call is the success case here.
    ASSERT_GT(KitGetCurrentDirectory(before), 0);
    EXPECT_NE(KitSetCurrentDirectory(folder_.path().c_str()), 0);
    char now[260] = {};
    KitGetCurrentDirectory(now);
    // The scratch folder's path holds "qm-kit-", so finding it shows the change reached the
    // process.
    EXPECT_NE(std::string(now).find("qm-kit-"), std::string::npos);
    // The working directory belongs to the whole process, so it is set back for the tests that
    // follow.
    KitSetCurrentDirectory(before);
}

// A non-zero argument turns archives on and a zero turns them off. The off flag reads as the
// opposite of the argument. The nineteen-character key is read back as its first twelve
// characters. Any table these switches install is put back by the fixture's destructor.
TEST_F(FileLayer, SettingsReachTheArchiveReader) {
    EXPECT_EQ(SetArchivesEnabled(0), 0);
    EXPECT_EQ(GetArchivesOff(), 1);
    EXPECT_EQ(SetArchivesEnabled(5), 0);
    EXPECT_EQ(GetArchivesOff(), 0);
    EXPECT_EQ(SetArchiveFileExtension("dat"), 0);
    EXPECT_STREQ(GetArchiveExtension(), "dat");
    EXPECT_EQ(SetArchiveKey("abcdefghijklmnopqrs"), 0);
    EXPECT_STREQ(GetArchiveKeyString(), "abcdefghijkl");
    EXPECT_EQ(GetArchiveKeySet(), 1);
    SetArchiveFileExtension(nullptr);
    SetArchiveKey(nullptr);
}

TEST_F(FileLayer, ArchivesSettingSwitchesTheTableBeforeKitStartUp) {
    // The table captured during static initialisation is the archive set, so archives start out
    // on.
    EXPECT_TRUE(SameSet(g_setAtProcessStart, kArchiveStreamSet));
    // The switches below are measured from archives on, so the test stops here if an earlier test
    // left them off.
    ASSERT_EQ(GetArchivesOff(), 0);
    SelectDefaultStreamSet(&kArchiveStreamSet); // as at process start, whatever an earlier test left

    EXPECT_EQ(SetArchivesEnabled(0), 0);
    EXPECT_TRUE(SameSet(InstalledStreamSet(), kPlainStreamSet));
    // After the setting has chosen the built-in set, IsDefaultStreamSet reports 1.
    EXPECT_EQ(IsDefaultStreamSet(), 1);
    EXPECT_EQ(SetArchivesEnabled(5), 0); // any non-zero use turns archives on
    EXPECT_EQ(GetArchivesOff(), 0);
    EXPECT_TRUE(SameSet(InstalledStreamSet(), kArchiveStreamSet));
    EXPECT_EQ(IsDefaultStreamSet(), 1);

    // A caller's own table stays through both changes; only the flag follows the setting.
    StreamFunctionTable own = kPlainStreamSet;
    // Replacing one slot makes own differ byte for byte from both built-in sets, so SameSet can
    // tell it apart. The lambda captures nothing, so it can fill the slot as a plain function.
    own.getCurrentDirectory = [](char*) { return 0; };
    SelectDefaultStreamSet(&own);
    SetArchivesEnabled(0);
    EXPECT_EQ(GetArchivesOff(), 1);
    EXPECT_TRUE(SameSet(InstalledStreamSet(), own));
    SetArchivesEnabled(1);
    EXPECT_EQ(GetArchivesOff(), 0);
    EXPECT_TRUE(SameSet(InstalledStreamSet(), own));
}

} // namespace
