// Full paths as the archive lookup builds them, against a given current directory.
#include "platform/archive/internal/archive_paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive_settings.h"
#include "platform/archive/internal/archive_table.h"
#include "tests/support/test_archives.h"

namespace {

struct PathCase {
    const char* currentDirectory;
    const char* path; // none: the current directory itself
    const char* upper;
    const char* original;
};

class FullPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FullPathTest, BuildsBothFormsInStep) {
    const PathCase& c = GetParam();
    char upper[kFullPathSize];
    char original[kFullPathSize];
    ASSERT_EQ(BuildFullPaths(c.currentDirectory, c.path, upper, original), 0);
    EXPECT_STREQ(upper, c.upper);
    EXPECT_STREQ(original, c.original);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FullPathTest,
    ::testing::Values(
        // One file, every spelling of it.
        PathCase{"/game", "data02/shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/data02/shot01.wav"},
        PathCase{"/game", "Data02/Shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/Data02/Shot01.wav"},
        PathCase{"/game", "./Data02/Shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/Data02/Shot01.wav"},
        PathCase{"/game", ".\\Data02\\Shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/Data02/Shot01.wav"},
        PathCase{"/elsewhere", "/game/DATA02/SHOT01.WAV", "/GAME/DATA02/SHOT01.WAV",
                 "/game/DATA02/SHOT01.WAV"},
        PathCase{"/game", "X/../Data02/Shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/Data02/Shot01.wav"},
        PathCase{"/game", "Data02//Shot01.wav", "/GAME/DATA02/SHOT01.WAV", "/game/Data02/Shot01.wav"},
        // The root: a trailing '/' of the current directory is dropped, ".." never leaves the root.
        PathCase{"/", "A", "/A", "/A"}, PathCase{"/", "/../A", "/A", "/A"},
        PathCase{"/game/", "a", "/GAME/A", "/game/a"}, PathCase{"/game", "../../../a", "/A", "/a"},
        PathCase{"/game", "..", "/GAME/..", "/game/.."}, // a last ".." is kept as written
        PathCase{"/game", "Data02/.", "/GAME/DATA02/.", "/game/Data02/."},
        PathCase{"/game", "//server/share/a.wav", "/SERVER/SHARE/A.WAV", "/server/share/a.wav"},
        // No current directory wanted: it is the result; "/" stays "/".
        PathCase{"/game/Data", nullptr, "/GAME/DATA", "/game/Data"}, PathCase{"/", nullptr, "/", "/"},
        PathCase{"/game", "/", "/", "/"},
        // Bytes above 0x7F are neither upper-cased nor taken as lead bytes: a UTF-8 or code page 932
        // name keeps every byte, and a 0x5C second byte still separates, as the file system sees it.
        PathCase{"/g", "\xe3\x83\x87/\x83\x5c\x83\x41.bmp", "/G/\xe3\x83\x87/\x83/\x83\x41.BMP",
                 "/g/\xe3\x83\x87/\x83/\x83\x41.bmp"}));

// Full paths go up to the system's limit: 4095 bytes and the terminator.
TEST(FullPath, TooLongCountsAsFailureWithoutOverflow) {
    char upper[kFullPathSize];
    char original[kFullPathSize];
    const std::string longDirectory = "/" + std::string(4094, 'd'); // 4095 bytes: fits alone
    EXPECT_EQ(BuildFullPaths(longDirectory.c_str(), nullptr, upper, original), 0);
    EXPECT_EQ(std::string(upper).size(), 4095u);
    EXPECT_EQ(BuildFullPaths(longDirectory.c_str(), "a", upper, original), -1);
    EXPECT_STREQ(upper, "");
    EXPECT_STREQ(original, "");

    const std::string tooLongDirectory = "/" + std::string(4095, 'd');
    EXPECT_EQ(BuildFullPaths(tooLongDirectory.c_str(), nullptr, upper, original), -1);

    const std::string longPath = std::string(4100, 'p');
    EXPECT_EQ(BuildFullPaths("/g", longPath.c_str(), upper, original), -1);
    // ".." shortens again, but the path is taken as the buffers allow it, never beyond.
    const std::string exact = "/" + std::string(4092, 'x'); // 4093 bytes
    EXPECT_EQ(BuildFullPaths("/", (exact + "/y").c_str(), upper, original), 0);
    EXPECT_EQ(BuildFullPaths("/", (exact + "/yz").c_str(), upper, original), -1);
    // Paths of a few hundred bytes, as deep install folders make them, are ordinary.
    const std::string deep = "/" + std::string(400, 'e');
    EXPECT_EQ(BuildFullPaths(deep.c_str(), "Data01/x.bmp", upper, original), 0);
    EXPECT_EQ(std::string(original), deep + "/Data01/x.bmp");
}

// Where the caller's own folders begin: after the current directory for a relative path (less what
// ".." climbs out of it), at the root for an absolute one.
TEST(FullPath, FoldersTheCallerNamed) {
    const struct {
        const char* path;
        const char* named; // the part of the full path after the folders the caller did not name
    } cases[] = {
        {"Data/a.bmp", "/Data/a.bmp"},
        {"./Data/../Data/a.bmp", "/Data/a.bmp"},
        {"../Other/a.bmp", "/Other/a.bmp"},
        {"../../x", "/x"},
        {"/games/quill/Data/a.bmp", "/games/quill/Data/a.bmp"},
        {"../../../../../x", "/x"}, // the root is never left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char upper[kFullPathSize];
        char original[kFullPathSize];
        std::size_t namedFrom = 99;
        ASSERT_EQ(BuildFullPaths("/games/quill", c.path, upper, original, &namedFrom), 0);
        EXPECT_STREQ(original + namedFrom, c.named);
    }
}

TEST(FullPath, RelativeCurrentDirectoryIsRefused) {
    char upper[kFullPathSize];
    char original[kFullPathSize];
    EXPECT_EQ(BuildFullPaths("game", "a", upper, original), -1);
    EXPECT_EQ(BuildFullPaths(nullptr, "a", upper, original), -1);
    EXPECT_EQ(BuildFullPaths(nullptr, "/a", upper, original), 0); // an absolute path needs none
}

TEST(FullPath, ProcessCurrentDirectory) {
    char upper[kFullPathSize];
    ASSERT_EQ(MakeUpperFullPath(nullptr, upper), 0);
    char original[kFullPathSize];
    ASSERT_EQ(MakeFullPaths("x/Y", upper, original), 0);
    const std::string o = original;
    ASSERT_GE(o.size(), 4u);
    EXPECT_EQ(o.substr(o.size() - 4), "/x/Y");
    EXPECT_EQ(std::string(upper).substr(o.size() - 4), "/X/Y");
}

// ---- Which archive covers a path ---------------------------------------------------------------------

using namespace test_archives;
namespace fs = std::filesystem;

// A folder tree with archives beside some folders, as the current directory:
//   Data02.dat (SHOT01.WAV, Sub/X.TXT) beside the plain folder Data02 (Shot01.wav, Other.wav)
//   Plain/a.txt with no archive; Outer.dat (Inner/F) and Outer/Inner.dat (F): the outer one wins
//   Junk.dat, not an archive, beside Junk/a.txt; Data03.DXA for the default extension
class ArchiveLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetArchiveExtension("dat");
        SetArchiveKeyString(kDataArchiveKeyString);
        WriteArchive("Data02.dat", {File("SHOT01.WAV", Bytes("archived shot")),
                                    Folder("Sub", {File("X.TXT", Bytes("x"))})});
        WriteFileBytes("Data02/Shot01.wav", Bytes("plain shot"));
        WriteFileBytes("Data02/Other.wav", Bytes("plain other"));
        WriteFileBytes("Plain/a.txt", Bytes("a"));
        WriteArchive("Outer.dat", {Folder("Inner", {File("F", Bytes("outer"))})});
        WriteArchive("Outer/Inner.dat", {File("F", Bytes("inner"))});
        WriteFileBytes("Junk.dat", Bytes("not an archive at all"));
        WriteFileBytes("Junk/a.txt", Bytes("junk"));
        WriteArchive("Data03.DXA", {File("M.WAV", Bytes("m"))});
        root_ = folder_.path();
        for (char& c : root_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    void TearDown() override {
        for (int i = 0; i < kArchiveTableSize; ++i) {
            while (ArchiveSlot* slot = GetArchiveSlot(i)) {
                if (slot->referenceCount <= 0) break;
                ReleaseArchive(i);
            }
        }
        CollectUnusedArchives();
        EXPECT_EQ(CountOpenArchives(), 0);
        SetArchiveExtension("dat");
    }

    ScratchFolder folder_{ScratchFolder::kEnter};
    std::string root_; // the folder's path, upper-cased
};

TEST_F(ArchiveLookupTest, PathsAgainstTheCurrentDirectory) {
    const struct {
        const char* path;
        const char* archive; // relative to the folder, upper-cased; none: not covered
        const char* inner;
    } cases[] = {
        {"Data02/Shot01.wav", "/DATA02.dat", "SHOT01.WAV"},
        {"data02/shot01.wav", "/DATA02.dat", "SHOT01.WAV"},
        {"./Data02/../Data02/Shot01.wav", "/DATA02.dat", "SHOT01.WAV"},
        {"Data02\\Sub\\x.txt", "/DATA02.dat", "SUB/X.TXT"},
        {"Data02/Missing.wav", "/DATA02.dat", "MISSING.WAV"}, // covered; the open decides
        {"Outer/Inner/F", "/OUTER.dat", "INNER/F"},           // the outermost archive wins
        {"Plain/a.txt", nullptr, nullptr},
        {"Junk/a.txt", nullptr, nullptr}, // a file that is no archive covers nothing
        {"Data02.dat", nullptr, nullptr}, // the file's own name is never a folder
        {"Data02", nullptr, nullptr},
        {"Data03/M.WAV", nullptr, nullptr}, // named for another extension
        // Inside the archive a double-byte character of its code page (932) stays whole and unchanged:
        // a second byte '\' (ソ 83 5C, 表 95 5C) separates nothing, a second byte a-z (Ｂ 82 61) stays.
        {"Data02/\x83\x5c.bmp", "/DATA02.dat", "\x83\x5c.BMP"},
        {"Data02\\\x95\x5c\\\x83\x63.txt", "/DATA02.dat", "\x95\x5c/\x83\x63.TXT"},
        {"Data02/a\x82\x61z", "/DATA02.dat", "A\x82\x61Z"},
        {"Data02/\x83\x5c../x", "/DATA02.dat", "\x83\x5c../X"}, // ソ.. is a name, not ".."
        {"Data02/Sub/./\x95\x5c/../x.txt", "/DATA02.dat", "SUB/X.TXT"},
        {"Data02/\x83\x5c../../Shot01.wav", "/DATA02.dat", "SHOT01.WAV"}, // ソ.. and the ".." after it
        // A ".." that climbs back out of the archive's folder leaves the archive; the folders the path
        // then goes into are tried as any others.
        {"Data02/\x83\x5cx/../../y", nullptr, nullptr},
        {"Data02/x/../../y", nullptr, nullptr},
        {"Data02/\x83\x5c../../../Plain/a.txt", nullptr, nullptr},
        {"Data02/x/../../Outer/Inner/F", "/OUTER.dat", "INNER/F"},
        {"Outer/x/../../Data02/Sub/x.txt", "/DATA02.dat", "SUB/X.TXT"},
        {"Outer/Inner/../../Outer/Inner/F", "/OUTER.dat", "INNER/F"},
        {"Data02/x/../../Data02/Sub/../Shot01.wav", "/DATA02.dat", "SHOT01.WAV"},
        // A folder the path climbs straight back out of is only passed through on disk; a path that
        // comes back to an archive's root names that folder, no file.
        {"Data02/./../Plain/a.txt", nullptr, nullptr},
        {"Data02/x/../", nullptr, nullptr},
        {"Data02/Sub/..", "/DATA02.dat", "SUB/.."}, // a last ".." is kept, as in a full path
        {"Data02/../Data02//Sub/x", "/DATA02.dat", "SUB/X"},
        // With code page 936 every byte from 0x80 leads a double-byte character.
        {"Gbk/\xa1\x5c\\\xa1\x61", "/GBK.dat", "\xa1\x5c/\xa1\x61"},
    };
    WriteArchive("Gbk.dat", {File("A", Bytes("a"))}, 5, true, kDataArchiveKeyString, 936);
    int elsewhere = -1;
    for (const auto& c : cases) {
        // Each path twice: once walking its folders, once found through the cache.
        for (const bool walk : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (walk ? " (walk)" : " (cache)"));
            if (walk) {
                char unused[kFullPathSize];
                ASSERT_EQ(LocateArchiveForPath("Outer/Inner/F", &elsewhere, nullptr, unused), 0);
            }
            int index = -1;
            char archive[kFullPathSize] = "untouched";
            char inner[kFullPathSize] = "untouched";
            const int result = LocateArchiveForPath(c.path, &index, archive, inner);
            if (c.archive == nullptr) {
                EXPECT_EQ(result, -1);
                continue;
            }
            ASSERT_EQ(result, 0);
            EXPECT_EQ(archive, root_ + c.archive);
            EXPECT_STREQ(inner, c.inner);
            ASSERT_NE(GetArchiveSlot(index), nullptr);
        }
    }
    // An absolute path finds the same archive.
    int index = -1;
    char inner[kFullPathSize];
    ASSERT_EQ(LocateArchiveForPath(folder_.File("DATA02/shot01.wav").c_str(), &index, nullptr, inner), 0);
    EXPECT_STREQ(inner, "SHOT01.WAV");
}

TEST_F(ArchiveLookupTest, ReferencesAndTheCache) {
    int first = -1;
    int second = -1;
    char inner[kFullPathSize];
    ASSERT_EQ(LocateArchiveForPath("Data02/Shot01.wav", &first, nullptr, inner), 0);
    ASSERT_EQ(LocateArchiveForPath("Data02/Other.wav", &second, nullptr, inner), 0); // from the cache
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetArchiveSlot(first)->referenceCount, 2);
    EXPECT_EQ(CountOpenArchives(), 1);

    // A path no archive covers leaves the cache alone.
    int other = -1;
    EXPECT_EQ(LocateArchiveForPath("Plain/a.txt", &other, nullptr, inner), -1);

    // Given back, the archive stays open and idle; a collection closes it.
    ReleaseArchive(first);
    ReleaseArchive(first);
    EXPECT_EQ(GetArchiveSlot(first)->referenceCount, 0);
    ReleaseArchive(first); // never below zero
    EXPECT_EQ(GetArchiveSlot(first)->referenceCount, 0);
    EXPECT_EQ(CountOpenArchives(), 1);
    CollectUnusedArchives();
    EXPECT_EQ(CountOpenArchives(), 0);

    // The cache reopens a collected archive by its path...
    ASSERT_EQ(LocateArchiveForPath("Data02/Shot01.wav", &first, nullptr, inner), 0);
    ReleaseArchive(first);
    CollectUnusedArchives();
    // ...and when it is gone, the folder counts as not covered, with no walk to look further.
    fs::remove("Data02.dat");
    EXPECT_EQ(LocateArchiveForPath("Data02/Shot01.wav", &first, nullptr, inner), -1);
}

// The cache stands for a walk only over the folders that walk tried. From inside Outer the path Inner/F
// tries Inner alone; an absolute path goes through Outer too, whose archive wins, so it is the walk's to
// answer, and so is the relative path once the cache holds Outer's archive.
TEST_F(ArchiveLookupTest, TheCacheStandsOnlyForFoldersItsWalkTried) {
    fs::current_path("Outer");
    const struct {
        std::string path;
        const char* archive;
        const char* inner;
    } cases[] = {
        {"Inner/F", "/OUTER/INNER.dat", "F"},
        {folder_.File("Outer/Inner/F"), "/OUTER.dat", "INNER/F"},
        {"Inner/F", "/OUTER/INNER.dat", "F"},
        {"../Outer/Inner/F", "/OUTER.dat", "INNER/F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int index = -1;
        char archive[kFullPathSize];
        char inner[kFullPathSize];
        ASSERT_EQ(LocateArchiveForPath(c.path.c_str(), &index, archive, inner), 0);
        EXPECT_EQ(archive, root_ + c.archive);
        EXPECT_STREQ(inner, c.inner);
        ReleaseArchive(index);
    }
    fs::current_path(folder_.path());
}

// A refused archive is reported only while the path still goes through its folder.
TEST_F(ArchiveLookupTest, ARefusedArchiveIsReportedOnlyOnThePath) {
    const struct {
        const char* path;
        std::size_t refusedFolder;
    } cases[] = {
        {"Junk/x/a.txt", 4},
        {"Junk/x/../a.txt", 4},
        {"Junk/x/../../Plain/a.txt", 0},
        {"Junk/x/../../Junk/a.txt", 17}, // named again, by the bytes that name it last
    };
    auto report = std::make_unique<ArchiveLookupReport>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int index = -1;
        char inner[kFullPathSize];
        EXPECT_EQ(LocateArchiveForPath(c.path, &index, nullptr, inner, report.get()), -1);
        EXPECT_EQ(report->refusedFolder, c.refusedFolder);
        EXPECT_EQ(report->refusal, c.refusedFolder != 0 ? ArchiveFault::kDamaged : ArchiveFault::kNone);
    }
}

TEST_F(ArchiveLookupTest, AcquiringByPathSharesTheArchive) {
    const std::string upper = root_ + "/OUTER.dat";
    const std::string open = folder_.File("Outer.dat");
    const int a = AcquireArchive(-1, upper.c_str(), open.c_str());
    ASSERT_GE(a, 0);
    EXPECT_EQ(AcquireArchive(-1, upper.c_str(), open.c_str()), a);
    EXPECT_EQ(AcquireArchive(a, upper.c_str(), "ignored while open"), a);
    EXPECT_EQ(GetArchiveSlot(a)->referenceCount, 3);
    EXPECT_EQ(AcquireArchive(-1, "/NO/SUCH.dat", "/no/such.dat"), -1);
    EXPECT_EQ(GetArchiveSlot(-1), nullptr);
    EXPECT_EQ(GetArchiveSlot(kArchiveTableSize), nullptr);
}

TEST_F(ArchiveLookupTest, DefaultExtension) {
    SetArchiveExtension(nullptr);
    int index = -1;
    char inner[kFullPathSize];
    ASSERT_EQ(LocateArchiveForPath("Data03/m.wav", &index, nullptr, inner), 0);
    EXPECT_STREQ(inner, "M.WAV");
    EXPECT_EQ(LocateArchiveForPath("Outer/Inner/F", &index, nullptr, inner), -1);
}

TEST_F(ArchiveLookupTest, PathsTooLongAreNotCovered) {
    int index = -1;
    char inner[kFullPathSize];
    const std::string longPath = "Data02/" + std::string(kFullPathSize, 'x');
    EXPECT_EQ(LocateArchiveForPath(longPath.c_str(), &index, nullptr, inner), -1);
    EXPECT_EQ(LocateArchiveForPath(nullptr, &index, nullptr, inner), -1);
}

// The table holds 4096 archives; a new one finds room only when one of them is idle.
TEST_F(ArchiveLookupTest, FullTableCollectsIdleArchives) {
    WriteArchive("T/A0.dat", {File("M", Bytes("m"))}, 3, false);
    for (int i = 1; i <= kArchiveTableSize; ++i)
        fs::copy_file("T/A0.dat", "T/A" + std::to_string(i) + ".dat");
    std::vector<int> held;
    char inner[kFullPathSize];
    for (int i = 0; i < kArchiveTableSize; ++i) {
        int index = -1;
        ASSERT_EQ(LocateArchiveForPath(("T/A" + std::to_string(i) + "/M").c_str(), &index, nullptr, inner), 0)
            << i;
        held.push_back(index);
    }
    EXPECT_EQ(CountOpenArchives(), kArchiveTableSize);
    const std::string last = "T/A" + std::to_string(kArchiveTableSize) + "/M";
    int index = -1;
    EXPECT_EQ(LocateArchiveForPath(last.c_str(), &index, nullptr, inner), -1);

    ReleaseArchive(held[100]);
    ASSERT_EQ(LocateArchiveForPath(last.c_str(), &index, nullptr, inner), 0);
    EXPECT_EQ(index, held[100]); // the collected archive's slot
    EXPECT_EQ(CountOpenArchives(), kArchiveTableSize);
    EXPECT_EQ(GetArchiveSlot(index)->referenceCount, 1);
}

TEST(ArchiveLayer, InitialiseAndTerminateOnce) {
    if (IsArchiveLayerInitialised()) {
        ASSERT_EQ(TermArchiveLayer(), 0);
    }
    EXPECT_EQ(TermArchiveLayer(), -1);
    EXPECT_EQ(InitArchiveLayer(), 0);
    EXPECT_EQ(InitArchiveLayer(), -1);
    EXPECT_EQ(IsArchiveLayerInitialised(), 1);
    EXPECT_EQ(TermArchiveLayer(), 0);
    EXPECT_EQ(TermArchiveLayer(), -1);
}

} // namespace
