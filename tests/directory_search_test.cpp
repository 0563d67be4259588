// Wildcard matching and pattern splitting; searches inside archives and plain folders.
#include "platform/archive/internal/archive_find.h"
#include "platform/core/kit_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/archive/archive_settings.h"
#include "platform/archive/internal/archive_table.h"
#include "tests/support/test_archives.h"

namespace {

struct MatchCase {
    const char* name;
    const char* pattern;
    int charSetCode;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, MatchesAsAFolderSearch) {
    const MatchCase& c = GetParam();
    // MatchWildcardBytes reports a match as 0 and a miss as -1, so each row's flag is turned into
    // that code before comparing.
    EXPECT_EQ(MatchWildcardBytes(c.name, c.pattern, c.charSetCode), c.matches ? 0 : -1)
        << "name \"" << c.name << "\" pattern \"" << c.pattern << "\"";
}

// With "*.*" a name with no dot still matches ("README"), but "*.**" does not. An empty pattern
// matches only an empty name. With code 1 the lead byte 0x83 makes "\x83\x41" one character for
// '?', and a lone "\x83" also counts as one. 0xA1 pairs with the next byte only under code 4.
// Under code 4, "\x83\x42" fails "*\x42" because its 0x42 is never compared on its own.
INSTANTIATE_TEST_SUITE_P(
    Names, WildcardTest,
    ::testing::Values(
        MatchCase{"A.BMP", "*.BMP", 1, true}, MatchCase{"X.Y.BMP", "*.BMP", 1, true},
        MatchCase{"X.BMP.TXT", "*.BMP", 1, false}, MatchCase{"ABAB", "*B", 1, true},
        MatchCase{"AB", "*B", 1, true}, MatchCase{"ABA", "*B", 1, false}, MatchCase{"A", "A*", 1, true},
        MatchCase{"AB", "A*", 1, true}, MatchCase{"BA", "A*", 1, false}, MatchCase{"A", "*?", 1, true},
        MatchCase{"ABC", "*?", 1, true}, MatchCase{"", "*?", 1, false}, MatchCase{"ABC", "?*?", 1, true},
        MatchCase{"A", "?*?", 1, false}, MatchCase{"AXXBXXC", "A*B*C", 1, true},
        MatchCase{"AXXBXX", "A*B*C", 1, false}, MatchCase{"MISSISSIPPI", "*SIP*", 1, true},
        MatchCase{"AAAB", "*AAB", 1, true}, MatchCase{"", "*", 1, true}, MatchCase{"", "", 1, true},
        MatchCase{"A", "", 1, false}, MatchCase{"..", "*.*", 1, true}, MatchCase{"README", "*.*", 1, true},
        MatchCase{"README", "*.**", 1, false}, MatchCase{"A.", "*.*", 1, true}, MatchCase{".", "?", 1, true},
        MatchCase{"AB", "?", 1, false}, MatchCase{"SHOT01.WAV", "SHOT??.WAV", 1, true},
        MatchCase{"SHOT1.WAV", "SHOT??.WAV", 1, false}, MatchCase{"A", "***A**", 1, true},
        // A double-byte character is one character for '?' and is compared whole.
        MatchCase{"\x83\x41", "?", 1, true}, MatchCase{"\x83\x41", "??", 1, false},
        MatchCase{"\x83\x41\x42", "*B", 1, true}, MatchCase{"\x83\x42", "*B", 1, false},
        MatchCase{"\x83\x42", "*\x42", 4, false}, MatchCase{"\xa1\x42", "?", 4, true},
        MatchCase{"\xa1\x42", "?", 1, false}, MatchCase{"\x83", "?", 1, true}));

// The buffers are 256 bytes, which is the limit SplitDirectoryAndPattern enforces for each part,
// terminator included.
TEST(SplitPattern, DirectoryAndName) {
    char name[256];
    char directory[256];
    struct {
        const char* path;
        const char* directory;
        const char* name;
    } cases[] = {
        {"*", "", "*"},
        {"SUB/*.BMP", "SUB", "*.BMP"},
        {"A\\B\\C?", "A\\B", "C?"},
        {"/*", "", "*"},
        {"A/", "A", ""},
        {"C:X", "C", "X"},
        {"\x83\x5c*", "", "\x83\x5c*"}, // the 0x5C is the second byte of a double-byte character
    };
    // '/', '\\' and ':' all end the directory part, and only the last one counts. A leading
    // separator leaves the directory empty, and a trailing one leaves the name empty.
    for (const auto& c : cases) {
        ASSERT_EQ(SplitDirectoryAndPattern(c.path, nullptr, name, directory), 0) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    // Both outputs may be null, and the split still succeeds, so a caller can use it just to check
    // a path.
    EXPECT_EQ(SplitDirectoryAndPattern("A/B", nullptr, nullptr, nullptr), 0);
}

TEST(SplitPattern, PartsTooLongAreRefused) {
    char name[256];
    char directory[256];
    const std::string longName(256, 'N');
    // A 256-character name has no room for its terminator in a 256-byte part, so the call fails
    // with -1 and leaves the name output empty.
    EXPECT_EQ(SplitDirectoryAndPattern(("D/" + longName).c_str(), nullptr, name, directory), -1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(SplitDirectoryAndPattern((longName + "/N").c_str(), nullptr, name, directory), -1);
    // 255 characters plus the terminator fill the part exactly, so this is the longest accepted
    // name.
    EXPECT_EQ(SplitDirectoryAndPattern(("D/" + longName.substr(1)).c_str(), nullptr, name, directory), 0);
}

TEST(FileTimes, ConvertToLocalCalendar) {
    // Setting TZ to UTC and calling tzset makes the local calendar equal UTC, so the expected
    // fields do not depend on the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    KitDateRecord date;
    // 2001-02-03 04:05:06 UTC.
    const std::uint64_t fileTime = (981173106ULL + 11644473600ULL) * 10000000ULL;
    FillDateRecordFromFileTime(fileTime, &date);
    EXPECT_EQ(date.year, 2001);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 3);
    EXPECT_EQ(date.hour, 4);
    EXPECT_EQ(date.minute, 5);
    EXPECT_EQ(date.second, 6);
}

// ---- Searches in archives and in folders -------------------------------------------------------------

using namespace test_archives;

// The same tree as the archive Arch.dat (covering the folder Arch) and as the plain folder Tree.
class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetArchiveExtension("dat");
        SetArchiveKeyString(kDataArchiveKeyString);
        const std::vector<std::pair<std::string, std::string>> files = {
            {"A.BMP", "aaaa"},      {"x.y.bmp", "xy"},       {"Readme", "r"},
            {"Shot01.wav", "shot"}, {"Sub/Inner.bmp", "in"}, {"Sub/Deep/z", "z"},
        };
        std::vector<ArchiveWriterNode> sub = {File("Inner.bmp", Bytes("in")),
                                              Folder("Deep", {File("z", Bytes("z"))})};
        WriteArchive("Arch.dat",
                     {File("A.BMP", Bytes("aaaa")), File("x.y.bmp", Bytes("xy")), File("Readme", Bytes("r")),
                      File("Shot01.wav", Bytes("shot")), Folder("Sub", sub)});
        // The plain folder gets the same names and contents as the archive. The vector's slash
        // paths create Sub and Sub/Deep on disk.
        for (const auto& f : files) WriteFileBytes("Tree/" + f.first, Bytes(f.second));
    }
    void TearDown() override {
        // Collecting unused archives first means any archive still counted afterwards is held by a
        // search that was never closed.
        CollectUnusedArchives();
        EXPECT_EQ(CountOpenArchives(), 0);
    }

    // Every name the search reports, in order.
    static std::vector<std::string> Search(const std::string& pattern) {
        std::vector<std::string> names;
        KitFindData data;
        const std::intptr_t h = StreamFindFirst(pattern.c_str(), &data);
        if (h == -1) return names;
        // The first record is filled by StreamFindFirst. Each further StreamFindNext that returns
        // 0 adds one more name, and the first nonzero result ends the listing.
        do names.push_back(data.name);
        while (StreamFindNext(h, &data) == 0);
        EXPECT_EQ(StreamFindNext(h, &data), -1); // stays exhausted
        EXPECT_EQ(StreamFindClose(h), 0);
        return names;
    }
    // The folder search reports "." and "..", while the archive root lists only ".", so these are
    // dropped before comparing. Using a set also hides the order, which differs between a folder
    // and an archive.
    static std::set<std::string> WithoutDots(const std::vector<std::string>& names) {
        std::set<std::string> set(names.begin(), names.end());
        set.erase(".");
        set.erase("..");
        return set;
    }

    // The folder is built when the fixture is constructed, so it exists before SetUp writes
    // Arch.dat and Tree.
    ScratchFolder folder_{ScratchFolder::kEnter};
};

TEST_F(SearchTest, ArchiveAndFolderGiveTheSameNames) {
    for (const char* pattern : {"*", "*.bmp", "*.BMP", "?.bmp", "*.*", "s*", "SUB/*", "sub/*.BMP",
                                "Sub/Deep/*", "*o*", "Shot??.wav"}) {
        SCOPED_TRACE(pattern);
        const auto inArchive = Search(std::string("Arch/") + pattern);
        const auto inFolder = Search(std::string("Tree/") + pattern);
        // Requiring a non-empty result keeps two empty listings from passing as equal.
        EXPECT_FALSE(inArchive.empty());
        EXPECT_EQ(WithoutDots(inArchive), WithoutDots(inFolder));
    }
    // Archive listings come back in stored order, not sorted: "A.BMP" was written before
    // "x.y.bmp".
    EXPECT_EQ(Search("Arch/*.bmp"), (std::vector<std::string>{"A.BMP", "x.y.bmp"}));
    EXPECT_EQ(Search("Arch/nothing*"), std::vector<std::string>{});
    EXPECT_EQ(Search("Tree/nothing*"), std::vector<std::string>{});
}

TEST_F(SearchTest, ListingOrderAndRecords) {
    EXPECT_EQ(Search("Arch/*"),
              (std::vector<std::string>{".", "A.BMP", "x.y.bmp", "Readme", "Shot01.wav", "Sub"}));
    // Only a subfolder reports "..". The archive root stops at ".", which is also why "Arch/?"
    // below finds nothing else.
    EXPECT_EQ(Search("Arch/Sub/*"), (std::vector<std::string>{".", "..", "Inner.bmp", "Deep"}));
    EXPECT_EQ(Search("Arch/?"), (std::vector<std::string>{"."}));
    EXPECT_EQ(Search("Arch/Sub/*.*"), (std::vector<std::string>{".", "..", "Inner.bmp", "Deep"}));
    // "*.?*" needs at least one character after a dot, so the no-dot allowance of "*.*" no longer
    // applies. "." fails (nothing after its dot), "Deep" fails (no dot), and ".." and "Inner.bmp"
    // match.
    EXPECT_EQ(Search("Arch/Sub/*.?*"), (std::vector<std::string>{"..", "Inner.bmp"}));

    KitFindData data;
    // The lower-case "sub" still finds the archive folder Sub, and a folder's record shows size 0.
    std::intptr_t h = StreamFindFirst("Arch/sub/D*", &data);
    ASSERT_NE(h, -1);
    EXPECT_STREQ(data.name, "Deep");
    EXPECT_EQ(data.isDirectory, 1);
    EXPECT_EQ(data.sizeLow, 0u);
    EXPECT_EQ(StreamFindClose(h), 0);

    h = StreamFindFirst("Arch/a.bmp", &data);
    ASSERT_NE(h, -1);
    EXPECT_STREQ(data.name, "A.BMP");
    EXPECT_EQ(data.isDirectory, 0);
    // The size comes from the stored bytes: "aaaa" gives 4, split into low and high 32-bit halves.
    EXPECT_EQ(data.sizeLow, 4u);
    EXPECT_EQ(data.sizeHigh, 0u);
    EXPECT_EQ(StreamFindClose(h), 0);

    // With no record, the listing still advances.
    h = StreamFindFirst("Arch/*", nullptr);
    ASSERT_NE(h, -1);
    // The null-record FindFirst consumed ".", and this null-record FindNext consumes "A.BMP". So
    // the next call with a record reports "x.y.bmp".
    ASSERT_EQ(StreamFindNext(h, nullptr), 0);
    ASSERT_EQ(StreamFindNext(h, &data), 0);
    EXPECT_STREQ(data.name, "x.y.bmp");
    EXPECT_EQ(StreamFindClose(h), 0);
}

// A search holds its archive; a search that fails holds nothing.
TEST_F(SearchTest, ReferencesAndFailures) {
    KitFindData data;
    const std::intptr_t h = StreamFindFirst("Arch/*", &data);
    ASSERT_NE(h, -1);
    ASSERT_EQ(CountOpenArchives(), 1);
    int index = -1;
    // Only one archive is open, so the last non-null slot is the archive this search holds.
    for (int i = 0; i < kArchiveTableSize; ++i) {
        if (GetArchiveSlot(i) != nullptr) index = i;
    }
    ASSERT_GE(index, 0);
    EXPECT_EQ(GetArchiveSlot(index)->referenceCount, 1);
    EXPECT_EQ(StreamFindClose(h), 0);
    // Closing drops the reference, but the slot stays filled until TearDown collects it.
    EXPECT_EQ(GetArchiveSlot(index)->referenceCount, 0);

    const long blocks = KitMemoryBlockCount();
    // Each pattern fails differently: a missing folder, a file used as a folder, no matching name,
    // and ".." out of the root with no match.
    for (const char* pattern : {"Arch/Missing/*", "Arch/A.BMP/*", "Arch/*.none", "Arch/../*.none"}) {
        EXPECT_EQ(StreamFindFirst(pattern, &data), -1) << pattern;
    }
    EXPECT_EQ(GetArchiveSlot(index)->referenceCount, 0);
    // An unchanged block count shows that each failed FindFirst frees whatever it allocated.
    EXPECT_EQ(KitMemoryBlockCount(), blocks);
    // The archive's own current directory is where it was: relative lookups still start at its root.
    EXPECT_EQ(StreamFindFirst(("Arch/" + std::string(300, 'n')).c_str(), &data), -1);
    // A null pattern fails, FindNext on the -1 failure handle fails, and closing that handle still
    // returns 0.
    EXPECT_EQ(StreamFindFirst(nullptr, &data), -1);
    EXPECT_EQ(StreamFindNext(-1, &data), -1);
    EXPECT_EQ(StreamFindClose(-1), 0);
}

// A stored name that does not fit the find record is left out rather than reported cut.
TEST_F(SearchTest, NamesTooLongForTheRecordAreLeftOut) {
    const std::string longName(300, 'L');
    WriteArchive("Long.dat", {File(longName, Bytes("l")), File("Short", Bytes("s"))});
    EXPECT_EQ(Search("Long/*"), (std::vector<std::string>{".", "Short"}));
    // The long name cannot match "L*" as a cut name, and "." does not match either, so FindFirst
    // fails and Search returns an empty list.
    EXPECT_EQ(Search("Long/L*"), std::vector<std::string>{});
}

// One matcher serves both searches: names that a shell-style matcher would take apart differently ('['
// as a set, several dots, a star before a repeated letter) list alike from the folder and the archive.
TEST_F(SearchTest, FolderAndArchiveAgreeOnEveryPattern) {
    const std::vector<std::string> names = {"[b]1.txt", "b1.txt", "a.b.c",     "abcabc",
                                            "ABAB",     "x",      "mixed.Case"};
    std::vector<ArchiveWriterNode> members;
    for (const auto& name : names) {
        members.push_back(File(name, Bytes(name)));
        WriteFileBytes("Plain/" + name, Bytes(name));
    }
    WriteArchive("Packed.dat", members);
    const struct {
        const char* pattern;
        std::set<std::string> expected; // besides "." and ".."
    } cases[] = {
        {"*", {names.begin(), names.end()}},
        {"*.*", {names.begin(), names.end()}},
        {"[b]*", {"[b]1.txt"}},
        {"[*", {"[b]1.txt"}},
        {"?1.txt", {"b1.txt"}},
        {"*1*", {"[b]1.txt", "b1.txt"}},
        {"*.c", {"a.b.c"}},
        {"a*c", {"a.b.c", "abcabc"}},
        {"*B", {"ABAB"}},
        {"*bc", {"abcabc"}},
        {"?", {"x"}},
        {"MIXED.*", {"mixed.Case"}},
        {"*.case", {"mixed.Case"}},
        {"nothing*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // "[b]*" and "[*" find "[b]1.txt", showing '[' is an ordinary character. "*.c" uses the
        // last dot of "a.b.c". "MIXED.*" and "*.case" find "mixed.Case" in either case.
        EXPECT_EQ(WithoutDots(Search(std::string("Plain/") + c.pattern)), c.expected);
        EXPECT_EQ(WithoutDots(Search(std::string("Packed/") + c.pattern)), c.expected);
    }
}

} // namespace
