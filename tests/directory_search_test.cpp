// Wildcard matching and pattern splitting; searches inside archives and plain folders.
#include "archive/directory_search.h"
#include "archive/wildcard_match.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(MatchWildcardBytes(c.name, c.pattern, c.charSetCode), c.matches ? 0 : -1)
        << "name \"" << c.name << "\" pattern \"" << c.pattern << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Names, WildcardTest,
    ::testing::Values(MatchCase{"A.BMP", "*.BMP", 1, true}, MatchCase{"X.Y.BMP", "*.BMP", 1, true},
                      MatchCase{"X.BMP.TXT", "*.BMP", 1, false}, MatchCase{"ABAB", "*B", 1, true},
                      MatchCase{"AB", "*B", 1, true}, MatchCase{"ABA", "*B", 1, false},
                      MatchCase{"A", "A*", 1, true}, MatchCase{"AB", "A*", 1, true},
                      MatchCase{"BA", "A*", 1, false}, MatchCase{"A", "*?", 1, true},
                      MatchCase{"ABC", "*?", 1, true}, MatchCase{"", "*?", 1, false},
                      MatchCase{"ABC", "?*?", 1, true}, MatchCase{"A", "?*?", 1, false},
                      MatchCase{"AXXBXXC", "A*B*C", 1, true}, MatchCase{"AXXBXX", "A*B*C", 1, false},
                      MatchCase{"MISSISSIPPI", "*SIP*", 1, true}, MatchCase{"AAAB", "*AAB", 1, true},
                      MatchCase{"", "*", 1, true}, MatchCase{"", "", 1, true}, MatchCase{"A", "", 1, false},
                      MatchCase{"..", "*.*", 1, true}, MatchCase{"README", "*.*", 1, false},
                      MatchCase{"A.", "*.*", 1, true}, MatchCase{".", "?", 1, true},
                      MatchCase{"AB", "?", 1, false}, MatchCase{"SHOT01.WAV", "SHOT??.WAV", 1, true},
                      MatchCase{"SHOT1.WAV", "SHOT??.WAV", 1, false}, MatchCase{"A", "***A**", 1, true},
                      // A double-byte character is one character for '?' and is compared whole.
                      MatchCase{"\x83\x41", "?", 1, true}, MatchCase{"\x83\x41", "??", 1, false},
                      MatchCase{"\x83\x41\x42", "*B", 1, true}, MatchCase{"\x83\x42", "*B", 1, false},
                      MatchCase{"\x83\x42", "*\x42", 4, false}, MatchCase{"\xa1\x42", "?", 4, true},
                      MatchCase{"\xa1\x42", "?", 1, false}, MatchCase{"\x83", "?", 1, true}));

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
    for (const auto& c : cases) {
        ASSERT_EQ(SplitDirectoryAndPattern(c.path, nullptr, name, directory), 0) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    EXPECT_EQ(SplitDirectoryAndPattern("A/B", nullptr, nullptr, nullptr), 0);
}

TEST(SplitPattern, PartsTooLongAreRefused) {
    char name[256];
    char directory[256];
    const std::string longName(256, 'N');
    EXPECT_EQ(SplitDirectoryAndPattern(("D/" + longName).c_str(), nullptr, name, directory), -1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(SplitDirectoryAndPattern((longName + "/N").c_str(), nullptr, name, directory), -1);
    EXPECT_EQ(SplitDirectoryAndPattern(("D/" + longName.substr(1)).c_str(), nullptr, name, directory), 0);
}

TEST(FileTimes, ConvertToLocalCalendar) {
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

} // namespace
