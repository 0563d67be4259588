// Writer to reader, for every format version, stored and compressed: the header fields each version
// carries, the entry spacing, the key positions of each region, and every member's bytes.
#include <gtest/gtest.h>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_key.h"
#include "platform/archive/internal/archive_memory.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_open.h"
#include "platform/core/kit_core.h"
#include "tests/support/archive_test_util.h"

using namespace archive_test;

namespace {

// One parameter set: a format version from 0 to 5, whether the writer is asked to compress, and a
// padding that, when not zero, must leave the table offset off a multiple of 12 (checked below).
struct RoundTripCase {
    int version;
    bool compress;
    std::uint32_t padding; // bytes before the table region, to move its key position
};

// Three spellings of Shot01.wav and two of deep.bin differ only in letter case and slash kind. The
// test expects each spelling to read back the same bytes, so member lookup must ignore case and
// accept both '/' and '\\'.
std::vector<std::string> MemberPaths() {
    return {"Shot01.wav",      "SHOT01.WAV", "shot01.wav", "Data/Sub/deep.bin", "DATA\\SUB\\DEEP.BIN",
            "data/readme.txt", "empty.bin",  "sheet.bmp",  TwoByteName()};
}

class ArchiveRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// One image goes through the whole path: build it, decode the header, open it as a streamed file,
// read every member, close. It is then reopened from memory, one data location is checked, and the
// buffer is confirmed unchanged.
TEST_P(ArchiveRoundTrip, EveryMemberReadsBackFromFileAndFromMemory) {
    const RoundTripCase c = GetParam();
    ArchiveWriterOptions options;
    options.version = c.version;
    options.compress = c.compress;
    options.keyString = "roundtripkey";
    // Only versions 4 and up keep this code page; the context below reports 0 for earlier ones.
    options.codePage = 932;
    options.paddingBeforeTables = c.padding;
    std::vector<std::uint8_t> bytes;
    std::string error;
    ArchiveWriterLayout layout;
    // The layout reports where the writer put the tables and each file, for the offset checks
    // further down.
    ASSERT_TRUE(BuildArchiveImage(SampleTree(), options, &bytes, &error, &layout)) << error;
    // With 5 bytes of padding, a key position counted from the file start and one counted from the
    // table region's start no longer coincide, so a reader that mixed them up would fail here.
    if (c.padding != 0) {
        ASSERT_NE(layout.tableOffset % 12, 0u);
    }

    // The header as each version lays it out.
    std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 28);
    // The header is taken as 28 bytes, the larger header size. Only the fields at 0, 2 and 8 are
    // checked, so the extra 4 bytes of a 24-byte header do no harm. XOR at key position 0 decodes
    // it.
    ArchiveKey key;
    DeriveArchiveKey("roundtripkey", &key);
    XorWithArchiveKey(header.data(), header.size(), 0, &key);
    EXPECT_EQ(LoadLe16(header.data()), kArchiveMagic);
    EXPECT_EQ(LoadLe16(header.data() + 2), c.version);
    EXPECT_EQ(LoadLe32(header.data() + 8), c.version >= 4 ? 28u : 24u); // the writer starts data after it

    ScratchFolder temp;
    WriteFileBytes(temp.File("data.dat"), bytes);
    ArchiveContext context;
    // The context is a plain local and must be cleared before the first open.
    ClearArchiveContext(&context);
    ASSERT_EQ(OpenArchiveStreaming(&context, temp.File("data.dat").c_str(), "roundtripkey"), 0);
    EXPECT_EQ(context.version, c.version);
    // 932 maps to character-set code 1 (see CodePageGivesCharacterSetCode). Versions below 4
    // record no code page, so both fields are 0.
    EXPECT_EQ(context.codePage, c.version >= 4 ? 932u : 0u);
    EXPECT_EQ(context.charSetCode, c.version >= 4 ? 1 : 0);
    // After opening, the current directory is the root table.
    EXPECT_EQ(context.currentDirectory, context.directoryTable);

    // Entries of one directory lie entry size apart: 40 bytes before version 2.
    const ArchiveDirectoryRecord root = LoadArchiveDirectoryRecord(context.directoryTable);
    // The root holds 5 entries, the children 0 to 4 that expected() reads from.
    ASSERT_EQ(root.entryCount, 5u);
    // Subtracting the pointers of adjacent entries gives the entry size: 44 from version 2 on.
    EXPECT_EQ(ArchiveDirectoryEntry(&context, context.directoryTable, 1) -
                  ArchiveDirectoryEntry(&context, context.directoryTable, 0),
              c.version >= 2 ? 44 : 40);

    const ArchiveWriterNode tree = SampleTree();
    // Maps each path to its node in SampleTree. Data/Sub/deep.bin is child 1, then 0, then 0. Any
    // path not matched, here the three Shot01.wav spellings, falls through to child 0.
    auto expected = [&](const std::string& path) -> std::vector<std::uint8_t> {
        if (path == "Data/Sub/deep.bin" || path == "DATA\\SUB\\DEEP.BIN")
            return tree.children[1].children[0].children[0].data;
        if (path == "data/readme.txt") return tree.children[1].children[1].data;
        if (path == "empty.bin") return {};
        if (path == "sheet.bmp") return tree.children[3].data;
        if (path == TwoByteName()) return tree.children[4].data;
        return tree.children[0].data;
    };
    for (const std::string& path : MemberPaths()) {
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(ReadMemberDirect(&context, path.c_str(), &got)) << path;
        EXPECT_EQ(got, expected(path)) << path;
        // A read through a nested path must leave the current directory back at the root.
        EXPECT_EQ(context.currentDirectory, context.directoryTable);
    }
    bool anyCompressed = false;
    for (const ArchiveWriterFilePlacement& file : layout.files) anyCompressed |= file.compressed;
    // Versions 0 and 1 store every file even when compression is asked for. From version 2 on,
    // asking must compress at least one file.
    EXPECT_EQ(anyCompressed, c.compress && c.version >= 2);
    EXPECT_EQ(CloseArchive(&context), 0);
    // The same context is reused for the memory open below.
    EXPECT_FALSE(IsArchiveOpen(&context));

    // The same image held in memory, then given back unchanged.
    std::vector<std::uint8_t> image = bytes;
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), "roundtripkey"), 0);
    for (const std::string& path : MemberPaths()) {
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(ReadMemberDirect(&context, path.c_str(), &got)) << path;
        EXPECT_EQ(got, expected(path)) << path;
    }
    std::uint32_t offset = 0, size = 0;
    // Looked up by the upper-case backslash spelling. The size must be 3000 in every case, stored
    // or compressed. The absolute offset is the data start plus the address the writer gave
    // placement 5.
    ASSERT_EQ(GetFileDataLocation(&context, "DATA\\SUB\\DEEP.BIN", &offset, &size), 0);
    EXPECT_EQ(size, 3000u);
    EXPECT_EQ(offset, layout.dataStart + layout.files[5].dataAddress);
    EXPECT_EQ(CloseAndClearArchive(&context), 0);
    EXPECT_EQ(image, bytes);
}

// 6 versions times 3 cases gives 18 instantiations; padding is combined only with compression.
std::vector<RoundTripCase> AllCases() {
    std::vector<RoundTripCase> cases;
    for (int version = 0; version <= 5; ++version) {
        cases.push_back({version, false, 0});
        cases.push_back({version, true, 0});
        cases.push_back({version, true, 5});
    }
    return cases;
}

// The names read like v3_lz_offset_table or v0_stored.
INSTANTIATE_TEST_SUITE_P(Versions, ArchiveRoundTrip, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return "v" + std::to_string(info.param.version) +
                                    (info.param.compress ? "_lz" : "_stored") +
                                    (info.param.padding ? "_offset_table" : "");
                         });

// The header grows from 24 to 28 bytes at version 4, and the entry from 40 to 44 bytes at version
// 2.
TEST(ArchiveFormat, VersionsFixHeaderAndEntrySizes) {
    struct Row {
        unsigned version;
        std::size_t header, entry;
    } rows[] = {{0, 24, 40}, {1, 24, 40}, {2, 24, 44}, {3, 24, 44}, {4, 28, 44}, {5, 28, 44}};
    for (const Row& row : rows) {
        EXPECT_EQ(ArchiveHeaderSize(row.version), row.header) << row.version;
        EXPECT_EQ(ArchiveEntrySize(row.version), row.entry) << row.version;
    }
}

// Only 932, 949, 950 and 936 map to codes 1 to 4; any other page, 0 included, gives 0.
TEST(ArchiveFormat, CodePageGivesCharacterSetCode) {
    struct Row {
        std::uint32_t codePage;
        int code;
    } rows[] = {{932, 1}, {949, 2}, {950, 3}, {936, 4}, {1252, 0}, {0, 0}, {65001, 0}};
    for (const Row& row : rows) EXPECT_EQ(ArchiveCharSetFromCodePage(row.codePage), row.code) << row.codePage;
}

TEST(ArchiveFormat, VersionFourRecordsItsCodePage) {
    ArchiveWriterOptions options;
    options.version = 4;
    options.codePage = 936;
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildArchiveImage(SampleTree(), options, &bytes, &error)) << error;
    // Value-initialised here instead of cleared. The key option is left at its default, and the
    // test expects a null key string to open it.
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveFromMemory(&context, bytes.data(), bytes.size(), nullptr), 0);
    EXPECT_EQ(context.codePage, 936u);
    EXPECT_EQ(context.charSetCode, 4);
    CloseAndClearArchive(&context);
}

// Padding 7 moves the table region, and 100 counting bytes make every data byte checkable against
// one key position.
TEST(ArchiveFormat, VersionFiveKeysTablesFromZeroAndFilesFromTheirSize) {
    ArchiveWriterOptions options;
    options.version = 5;
    options.compress = false;
    options.keyString = "k";
    options.paddingBeforeTables = 7;
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ArchiveWriterLayout layout;
    ASSERT_TRUE(BuildArchiveImage(Folder("", {File("a", data)}), options, &bytes, &error, &layout)) << error;
    ArchiveKey key;
    DeriveArchiveKey("k", &key);
    // The member of 100 bytes starts at key byte 100 mod 12 = 4, wherever it lies in the file.
    const std::uint8_t* stored = bytes.data() + layout.dataStart + layout.files[0].dataAddress;
    for (std::size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(stored[i] ^ key.bytes[(4 + i) % 12], data[i]) << i;
    // The table region starts at key byte 0.
    std::vector<std::uint8_t> region(bytes.begin() + layout.tableOffset, bytes.end());
    XorWithArchiveKey(region.data(), region.size(), 0, &key);
    EXPECT_EQ(LoadLe16(region.data()), 1u); // the name "a" fills one unit
    // The name "a" comes back as 'A', so the table stores the upper-case form.
    EXPECT_EQ(LoadLe16(region.data() + 2), 'A');
}

// The writer refuses four inputs: version 6, two names equal apart from letter case (lookup could
// not tell them apart), a name holding a slash, and a 1024-character name. Only the first two have
// their error text checked.
TEST(ArchiveFormat, WriterRefusesWhatTheFormatCannotHold) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ArchiveWriterOptions options;
    options.version = 6;
    EXPECT_FALSE(BuildArchiveImage(SampleTree(), options, &bytes, &error));
    EXPECT_NE(error.find("version"), std::string::npos);
    options.version = 5;
    EXPECT_FALSE(
        BuildArchiveImage(Folder("", {File("a.txt", {}), File("A.TXT", {})}), options, &bytes, &error));
    EXPECT_NE(error.find("letter case"), std::string::npos);
    EXPECT_FALSE(BuildArchiveImage(Folder("", {File("a/b", {})}), options, &bytes, &error));
    EXPECT_FALSE(BuildArchiveImage(Folder("", {File(std::string(1024, 'x'), {})}), options, &bytes, &error));
}

} // namespace
