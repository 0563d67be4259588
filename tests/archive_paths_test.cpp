// Full paths as the archive lookup builds them, against a given current directory.
#include "archive/archive_paths.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(FullPath, TooLongCountsAsFailureWithoutOverflow) {
    char upper[kFullPathSize];
    char original[kFullPathSize];
    const std::string longDirectory = "/" + std::string(254, 'd'); // 255 bytes: fits alone
    EXPECT_EQ(BuildFullPaths(longDirectory.c_str(), nullptr, upper, original), 0);
    EXPECT_EQ(std::string(upper).size(), 255u);
    EXPECT_EQ(BuildFullPaths(longDirectory.c_str(), "a", upper, original), -1);
    EXPECT_STREQ(upper, "");
    EXPECT_STREQ(original, "");

    const std::string tooLongDirectory = "/" + std::string(255, 'd');
    EXPECT_EQ(BuildFullPaths(tooLongDirectory.c_str(), nullptr, upper, original), -1);

    const std::string longPath = std::string(300, 'p');
    EXPECT_EQ(BuildFullPaths("/g", longPath.c_str(), upper, original), -1);
    // ".." shortens again, but the path is taken as the buffers allow it, never beyond.
    const std::string exact = "/" + std::string(252, 'x'); // 253 bytes
    EXPECT_EQ(BuildFullPaths("/", (exact + "/y").c_str(), upper, original), 0);
    EXPECT_EQ(BuildFullPaths("/", (exact + "/yz").c_str(), upper, original), -1);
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

} // namespace
