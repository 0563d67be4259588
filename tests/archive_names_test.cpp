// Search keys and the directory walks: letter case, lead bytes by the archive's character set, and
// the separator rules of changing directory and finding files.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/archive/internal/archive_memory.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_open.h"
#include "platform/core/kit_core.h"
#include "tests/support/archive_test_util.h"

using namespace archive_test;

namespace {

// The key upper-cases the first path component into 4-byte units that always leave room for a
// zero, so "abc" needs one unit and "abcd" needs two. The checksum is the sum of the upper-cased
// bytes, and a leading separator consumes nothing.
TEST(NameSearchKey, UnitsChecksumAndZeroFill) {
    struct Row {
        const char* text;
        int consumed;
        int units;
        unsigned checksum;
    } rows[] = {
        {"abc", 3, 1, 'A' + 'B' + 'C'},
        {"abcd", 4, 2, 'A' + 'B' + 'C' + 'D'},
        {"", 0, 1, 0},
        {"/rest", 0, 1, 0},
        {"Ab1\\next", 3, 1, 'A' + 'B' + '1'},
        {"ab\x81", 3, 1, 'A' + 'B' + 0x81}, // a lead byte before the terminator stands alone
    };
    for (const Row& row : rows) {
        NameSearchKey key;
        // Filling the key with 0xEE first means zero bytes found below were written by the call,
        // not left over.
        std::memset(&key, 0xEE, sizeof(key));
        int consumed = -1;
        // A null context selects the default character rules, under which 0x81 counts as a lead
        // byte but stands alone before the terminator.
        EXPECT_EQ(MakeNameSearchKey(row.text, &key, nullptr, &consumed), 0);
        EXPECT_EQ(consumed, row.consumed) << row.text;
        EXPECT_EQ(key.nameUnits, row.units) << row.text;
        EXPECT_EQ(key.checksum, row.checksum) << row.text;
        // Every byte from the end of the component to the end of its last unit must be zero.
        for (int i = row.consumed; i < row.units * 4; ++i)
            EXPECT_EQ(key.upperName[i], 0) << row.text << " " << i;
    }
}

TEST(NameSearchKey, LeadBytesFollowTheArchiveCharacterSet) {
    ArchiveContext sjis{};
    sjis.charSetCode = 1;
    ArchiveContext korean{};
    korean.charSetCode = 2;
    NameSearchKey key;
    // 0x82 0x61: the second byte of a double-byte character is not upper-cased.
    MakeNameSearchKey("\x82\x61z", &key, &sjis, nullptr);
    EXPECT_EQ(std::memcmp(key.upperName, "\x82\x61Z", 3), 0);
    // 0xA0 is a single byte in code page 932 but a lead byte in 949.
    MakeNameSearchKey("\xA0z", &key, &sjis, nullptr);
    EXPECT_EQ(std::memcmp(key.upperName, "\xA0Z", 2), 0);
    MakeNameSearchKey("\xA0z", &key, &korean, nullptr);
    EXPECT_EQ(std::memcmp(key.upperName, "\xA0z", 2), 0);
    // A '\' as second byte belongs to its character and does not end the component.
    int consumed = 0;
    // 0x95 leads a two-byte character whose second byte is 0x5C, a '\', so all eight bytes form
    // one component.
    MakeNameSearchKey("\x95\x5C\x8E\xA6.txt", &key, &sjis, &consumed);
    EXPECT_EQ(consumed, 8);
}

TEST(NameSearchKey, ComponentLongerThanTheBufferIsRefused) {
    std::string longName(5000, 'q');
    longName += "/tail";
    NameSearchKey key;
    int consumed = 0;
    // The 5000-byte component is refused with -1, yet the call still reports the bytes the
    // component spans and leaves nameUnits at 0.
    EXPECT_EQ(MakeNameSearchKey(longName.c_str(), &key, nullptr, &consumed), -1);
    EXPECT_EQ(consumed, 5000);
    EXPECT_EQ(key.nameUnits, 0);
    const std::string exact(1023, 'q');
    // 1023 bytes plus a zero fill exactly 256 units, with upperName[1023] being that zero.
    EXPECT_EQ(MakeNameSearchKey(exact.c_str(), &key, nullptr, &consumed), 0);
    EXPECT_EQ(key.nameUnits, 256);
    EXPECT_EQ(key.upperName[1023], 0);
}

// root: A/ (B file, C/ (Z file), F file), D/ (B file), E/ (empty), X file, Shot01.wav
class ArchiveWalk : public ::testing::Test {
  protected:
    // Builds a version 5 archive in memory with no key string and opens it with a null key, so
    // each test starts with the root current.
    void SetUp() override {
        ArchiveWriterOptions options;
        options.version = 5;
        std::string error;
        const ArchiveWriterNode tree =
            Folder("", {Folder("A", {File("B", Bytes("file b in a")), Folder("C", {File("Z", Bytes("z"))}),
                                     File("F", Bytes("f"))}),
                        Folder("D", {File("B", Bytes("file b in d"))}), Folder("E", {}),
                        File("X", Bytes("x")), File("Shot01.wav", Bytes("shot"))});
        ASSERT_TRUE(BuildArchiveImage(tree, options, &image_, &error)) << error;
        ASSERT_EQ(OpenArchiveFromMemory(&context_, image_.data(), image_.size(), nullptr), 0);
    }
    void TearDown() override { CloseAndClearArchive(&context_); }

    std::string Content(const char* path) {
        std::vector<std::uint8_t> bytes;
        if (!ReadMemberDirect(&context_, path, &bytes)) return "(none)";
        return std::string(bytes.begin(), bytes.end());
    }
    // Resolves a path from the root whatever the current directory is, then restores the current
    // directory. Tests can then compare directory record pointers without moving.
    std::uint8_t* Directory(const char* path) {
        std::uint8_t* saved = context_.currentDirectory;
        context_.currentDirectory = context_.directoryTable;
        EXPECT_EQ(ChangeArchiveDirectory(&context_, path, 1, nullptr), 0) << path;
        std::uint8_t* found = context_.currentDirectory;
        context_.currentDirectory = saved;
        return found;
    }

    std::vector<std::uint8_t> image_;
    ArchiveContext context_{};
};

TEST_F(ArchiveWalk, FindFileEntryByPath) {
    struct Row {
        const char* path;
        const char* content;
    } rows[] = {
        {"shot01.wav", "shot"},  {"Shot01.WAV", "shot"},    {"SHOT01.WAV", "shot"},  {"A/B", "file b in a"},
        {"a\\b", "file b in a"}, {"A\\B\\", "file b in a"}, {"/A/B", "file b in a"}, {"D/B", "file b in d"},
        {"A/C/Z", "z"},          {"A//D/B", "file b in d"}, {"A/C", "(none)"}, // a directory is not a file
        {"A/B/C", "(none)"},                                                   // B is a file, not a directory
        {"A", "(none)"},         {"E/anything", "(none)"},  {"Q/B", "(none)"},       {"A/B//", "(none)"},
        {"./X", "(none)"}, // "." is an ordinary name inside a walk
    };
    // Lookups ignore letter case and take '/' and '\' alike. A leading separator starts at the
    // root and "//" returns to it, while one trailing separator is allowed but two are not. No
    // lookup moves the current directory.
    for (const Row& row : rows) {
        EXPECT_EQ(Content(row.path), row.content) << row.path;
        EXPECT_EQ(context_.currentDirectory, context_.directoryTable) << row.path;
    }
}

TEST_F(ArchiveWalk, FindFileEntryPutsTheCurrentDirectoryBack) {
    // With A current, relative paths resolve inside A, while a leading '/' starts at the root.
    context_.currentDirectory = Directory("A");
    EXPECT_EQ(Content("B"), "file b in a");
    EXPECT_EQ(Content("C/Z"), "z");
    EXPECT_EQ(Content("/X"), "x");
    EXPECT_EQ(Content("missing/X"), "(none)");
    EXPECT_EQ(context_.currentDirectory, Directory("A"));
}

TEST_F(ArchiveWalk, ChangeDirectoryRules) {
    std::uint8_t* root = context_.directoryTable;
    // The root has no parent, so ".." fails there and the root stays current, while "." succeeds
    // without moving.
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "..", 0, nullptr), -1);
    EXPECT_EQ(context_.currentDirectory, root);
    EXPECT_EQ(ChangeArchiveDirectory(&context_, ".", 0, nullptr), 0);
    EXPECT_EQ(context_.currentDirectory, root);

    NameSearchKey key;
    // With 1 as the third argument, a failed walk leaves the root current, and the key holds the
    // failing component "Q". With 0, the walk stays at A, the last directory it reached.
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "A/Q", 1, &key), -1);
    EXPECT_EQ(context_.currentDirectory, root);
    EXPECT_EQ(key.upperName[0], 'Q');
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "A/Q", 0, nullptr), -1);
    EXPECT_EQ(context_.currentDirectory, Directory("A"));

    EXPECT_EQ(ChangeArchiveDirectory(&context_, "C", 0, nullptr), 0);
    EXPECT_EQ(context_.currentDirectory, Directory("A/C"));
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "..", 0, nullptr), 0);
    EXPECT_EQ(context_.currentDirectory, Directory("A"));
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "/", 0, nullptr), 0);
    EXPECT_EQ(context_.currentDirectory, root);

    // "//" returns to the root midway, so "A//D" ends in D, not in A/D.
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "A//D", 0, nullptr), 0); // back to the root at "//"
    EXPECT_EQ(context_.currentDirectory, Directory("D"));
    // Leading and trailing backslashes and lower case are accepted, and the key is left holding
    // the last component, "C".
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "\\a\\c\\", 0, &key), 0);
    EXPECT_EQ(context_.currentDirectory, Directory("A/C"));
    EXPECT_EQ(key.upperName[0], 'C');
    // X is a file, so the walk fails and the current directory stays at A/C.
    EXPECT_EQ(ChangeArchiveDirectory(&context_, "/X", 1, nullptr), -1); // a file is not a directory
    EXPECT_EQ(context_.currentDirectory, Directory("A/C"));
}

TEST(ArchiveNames, CodePageDecidesWhichNamesMatch) {
    // In version 3 (code page 0 rules) 0xA0 is a single byte, so its name is stored upper-cased; with
    // code page 949 it starts a double-byte character and keeps its second byte as it is.
    const std::string name = "\xA0z";
    // Both versions are written with code page 949, but version 3 follows code page 0 rules. Only
    // version 3 stores the name upper-cased, so only there does a capital Z find it.
    for (int version : {3, 4}) {
        ArchiveWriterOptions options;
        options.version = version;
        options.codePage = 949;
        std::vector<std::uint8_t> image;
        std::string error;
        ASSERT_TRUE(BuildArchiveImage(Folder("", {File(name, Bytes("k"))}), options, &image, &error))
            << error;
        ArchiveContext context{};
        ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr), 0);
        EXPECT_NE(FindFileEntry(&context, "\xA0z"), nullptr) << version;
        EXPECT_EQ(FindFileEntry(&context, "\xA0Z") != nullptr, version == 3) << version;
        CloseAndClearArchive(&context);
    }
}

TEST(ArchiveNames, DoubleByteSecondLetterIsNotUpperCased) {
    ArchiveWriterOptions options;
    std::vector<std::uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildArchiveImage(Folder("", {File("\x82\x61.txt", Bytes("k"))}), options, &image, &error))
        << error;
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr), 0);
    // The extension folds case, but the second byte of a double-byte character must match exactly,
    // so 0x41 does not find 0x61.
    EXPECT_NE(FindFileEntry(&context, "\x82\x61.TXT"), nullptr);
    EXPECT_EQ(FindFileEntry(&context, "\x82\x41.txt"), nullptr);
    // A 3000-byte component is too long for a search key, so the lookup fails whether or not more
    // path follows.
    EXPECT_EQ(FindFileEntry(&context, (std::string(3000, 'a') + "/x").c_str()), nullptr);
    EXPECT_EQ(FindFileEntry(&context, std::string(3000, 'a').c_str()), nullptr);
    CloseAndClearArchive(&context);
}

} // namespace
