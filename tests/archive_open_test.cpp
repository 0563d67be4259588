// Opening and closing: the context's life cycle, the fallback key, archives held in memory given back
// byte for byte, and a table of damaged archives each refused cleanly from file and from memory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_key.h"
#include "platform/archive/internal/archive_memory.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_open.h"
#include "platform/core/kit_core.h"
#include "tests/support/archive_test_util.h"
#include "tests/support/hostile_name_table.h"

using namespace archive_test;

namespace {

constexpr const char* kKey = "openingkey";

bool IsAllZero(const ArchiveContext& context) {
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof(context); ++i)
        if (p[i] != 0) return false;
    return true;
}

// A version 5 archive: "r" at the root and a chain of `levels` folders "d" below it, the deepest
// holding "l", whose path is 2 x levels + 1 bytes long.
std::vector<std::uint8_t> DeepArchive(int levels) {
    ArchiveWriterNode node = Folder("d", {File("l", Bytes("deepest"))});
    for (int i = 1; i < levels; ++i) {
        std::vector<ArchiveWriterNode> children;
        children.push_back(std::move(node));
        node = Folder("d", std::move(children));
    }
    std::vector<ArchiveWriterNode> top;
    top.push_back(File("r", Bytes("root")));
    top.push_back(std::move(node));
    ArchiveWriterOptions options;
    options.keyString = kKey;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildArchiveImage(Folder("", std::move(top)), options, &bytes, &error)) << error;
    return bytes;
}

std::string DeepestPath(int levels) {
    std::string path;
    for (int i = 0; i < levels; ++i) path += "d/";
    return path + "l";
}

// root: A/ (in), x (100 bytes). Entries: A, x, then A's "in"; directory records: root at 0, A at 16.
std::vector<std::uint8_t> SmallArchive(int version, bool fallback = false) {
    ArchiveWriterOptions options;
    options.version = version;
    options.keyString = kKey;
    options.useFallbackKey = fallback;
    options.compress = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildArchiveImage(Folder("", {Folder("A", {File("in", Bytes("inside"))}),
                                              File("x", std::vector<std::uint8_t>(100, 'x'))}),
                                  options, &bytes, &error))
        << error;
    return bytes;
}

// Edits the deciphered bytes of a version 0 to 4 archive (one XOR stream keyed by file offset).
std::vector<std::uint8_t> Damage(std::vector<std::uint8_t> bytes,
                                 const std::function<void(std::uint8_t*)>& edit) {
    ArchiveKey key;
    DeriveArchiveKey(kKey, &key);
    XorWithArchiveKey(bytes.data(), bytes.size(), 0, &key);
    edit(bytes.data());
    XorWithArchiveKey(bytes.data(), bytes.size(), 0, &key);
    return bytes;
}

std::uint8_t* Region(std::uint8_t* b) {
    return b + LoadLe32(b + 12);
}
std::uint8_t* FileTable(std::uint8_t* b) {
    return Region(b) + LoadLe32(b + 16);
}
std::uint8_t* DirectoryTable(std::uint8_t* b) {
    return Region(b) + LoadLe32(b + 20);
}
std::uint8_t* Entry(std::uint8_t* b, int i) {
    return FileTable(b) + i * 44;
}

TEST(ArchiveOpen, LifeCycleOfAContext) {
    ScratchFolder temp;
    WriteFileBytes(temp.File("a.dat"), SmallArchive(3));
    const int filesBefore = PlainFileOpenCount();
    const long blocksBefore = KitMemoryBlockCount();
    ArchiveContext context;
    ClearArchiveContext(&context);
    EXPECT_TRUE(IsAllZero(context));
    EXPECT_EQ(CloseArchive(&context), 0); // not open: nothing happens
    ASSERT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), kKey), 0);
    EXPECT_EQ(PlainFileOpenCount(), filesBefore); // an open archive holds no descriptor
    EXPECT_STREQ(context.path, temp.File("a.dat").c_str());
    EXPECT_EQ(context.codePage, 0u);
    EXPECT_EQ(context.charSetCode, 0);
    EXPECT_EQ(GetArchiveImage(&context), nullptr);
    EXPECT_EQ(XorFileDataTree(&context, context.directoryTable), -1);

    ArchiveContext copy = context;
    EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), kKey), -1); // already open
    EXPECT_EQ(std::memcmp(&copy, &context, sizeof(context)), 0);
    std::vector<std::uint8_t> image = SmallArchive(3);
    EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), -1);

    EXPECT_EQ(CloseArchive(&context), 0);
    EXPECT_TRUE(IsAllZero(context));
    EXPECT_EQ(PlainFileOpenCount(), filesBefore);
    EXPECT_EQ(KitMemoryBlockCount(), blocksBefore);
    ASSERT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), kKey), 0); // opens again
    CloseAndClearArchive(&context);

    // A failed open leaves the header copy behind; CloseAndClearArchive clears it.
    EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), "otherkey"), -1);
    EXPECT_EQ(PlainFileOpenCount(), filesBefore);
    EXPECT_EQ(CloseAndClearArchive(&context), 0);
    EXPECT_TRUE(IsAllZero(context));
    EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("missing.dat").c_str(), kKey), -1);
}

TEST(ArchiveOpen, FallbackKeyOpensFromFileAndMemory) {
    for (int version : {3, 5}) {
        const std::vector<std::uint8_t> bytes = SmallArchive(version, true);
        ScratchFolder temp;
        WriteFileBytes(temp.File("f.dat"), bytes);
        ArchiveContext context{};
        ASSERT_EQ(OpenArchiveStreaming(&context, temp.File("f.dat").c_str(), kKey), 0) << version;
        ArchiveKey fallback;
        MakeFallbackArchiveKey(&fallback);
        EXPECT_EQ(std::memcmp(context.key.bytes, fallback.bytes, 12), 0);
        std::vector<std::uint8_t> member;
        ASSERT_TRUE(ReadMemberDirect(&context, "A/in", &member));
        EXPECT_EQ(std::string(member.begin(), member.end()), "inside");
        CloseAndClearArchive(&context);

        std::vector<std::uint8_t> image = bytes;
        ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), 0);
        ASSERT_TRUE(ReadMemberDirect(&context, "A/in", &member));
        EXPECT_EQ(std::string(member.begin(), member.end()), "inside");
        CloseAndClearArchive(&context);
        EXPECT_EQ(image, bytes);
    }
}

TEST(ArchiveMemory, DecipheredPartsWhileOpenAndRestoredOnClose) {
    ArchiveKey key;
    DeriveArchiveKey(kKey, &key);
    // Version 3: the whole image is deciphered while open.
    std::vector<std::uint8_t> original = SmallArchive(3);
    std::vector<std::uint8_t> image = original;
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), 0);
    std::vector<std::uint8_t> plain = original;
    XorWithArchiveKey(plain.data(), plain.size(), 0, &key);
    EXPECT_EQ(image, plain);
    EXPECT_EQ(GetArchiveImage(&context), image.data());
    CloseAndClearArchive(&context);
    EXPECT_EQ(image, original);

    // Version 5: header left enciphered, tables and members deciphered.
    original = SmallArchive(5);
    image = original;
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), 0);
    EXPECT_EQ(std::memcmp(image.data(), original.data(), 28), 0);
    std::uint32_t offset = 0, size = 0;
    ASSERT_EQ(GetFileDataLocation(&context, "x", &offset, &size), 0);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(std::string(image.begin() + offset, image.begin() + offset + 100), std::string(100, 'x'));
    std::uint32_t untouched = 77;
    EXPECT_EQ(GetFileDataLocation(&context, "nothing", &untouched, &untouched), -1);
    EXPECT_EQ(untouched, 77u);
    CloseAndClearArchive(&context);
    EXPECT_EQ(image, original);
}

TEST(ArchiveMemory, EmptyFileInVersionFiveIsLeftAlone) {
    ArchiveWriterOptions options;
    options.version = 5;
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(
        BuildArchiveImage(Folder("", {File("zero", {}), File("one", Bytes("1"))}), options, &bytes, &error));
    std::vector<std::uint8_t> image = bytes;
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr), 0);
    std::uint32_t offset = 0, size = 1;
    ASSERT_EQ(GetFileDataLocation(&context, "ZERO", &offset, &size), 0);
    EXPECT_EQ(size, 0u);
    CloseAndClearArchive(&context);
    EXPECT_EQ(image, bytes);
}

struct DamageCase {
    const char* what;
    std::function<std::vector<std::uint8_t>()> make;
};

std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases;
    const std::vector<std::uint8_t> good = SmallArchive(3);
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{20},
                            std::size_t{24}, std::size_t{60}, good.size() - 30, good.size() - 1}) {
        cases.push_back({"truncated", [good, cut] {
                             return std::vector<std::uint8_t>(good.begin(), good.begin() + cut);
                         }});
    }
    auto edit = [&](const char* what, std::function<void(std::uint8_t*)> change) {
        cases.push_back({what, [good, change] { return Damage(good, change); }});
    };
    edit("wrong magic", [](std::uint8_t* b) {
        b[0] = 'D';
        b[1] = 'Y';
    });
    edit("version 6", [](std::uint8_t* b) { StoreLe16(b + 2, 6); });
    edit("table size 0", [](std::uint8_t* b) { StoreLe32(b + 4, 0); });
    edit("table size beyond the file", [](std::uint8_t* b) { StoreLe32(b + 4, LoadLe32(b + 4) + 1); });
    edit("table size huge", [](std::uint8_t* b) { StoreLe32(b + 4, 0xFFFFFFF0u); });
    edit("table offset beyond the file", [](std::uint8_t* b) { StoreLe32(b + 12, 0x7FFFFFF0u); });
    edit("file table outside the region", [](std::uint8_t* b) { StoreLe32(b + 16, LoadLe32(b + 4) + 4); });
    edit("root record outside the region", [](std::uint8_t* b) { StoreLe32(b + 20, LoadLe32(b + 4) - 8); });
    edit("entry range outside the file table",
         [](std::uint8_t* b) { StoreLe32(DirectoryTable(b) + 8, 1000000); });
    edit("first entry outside the file table",
         [](std::uint8_t* b) { StoreLe32(DirectoryTable(b) + 12, 0xFFFFFF00u); });
    edit("name offset outside the region", [](std::uint8_t* b) { StoreLe32(Entry(b, 1), 0x00FFFFFFu); });
    edit("name units reaching past the region", [](std::uint8_t* b) { StoreLe16(Region(b), 0xFFFF); });
    edit("subdirectory record outside the table",
         [](std::uint8_t* b) { StoreLe32(Entry(b, 0) + 32, 0x10000); });
    edit("cyclic directory", [](std::uint8_t* b) { StoreLe32(Entry(b, 0) + 32, 0); });
    edit("directory listing itself", [](std::uint8_t* b) {
        StoreLe32(DirectoryTable(b) + 16 + 12, 0); // A's entries start at the root's, whose first is A
        StoreLe32(DirectoryTable(b) + 16 + 8, 1);
    });
    edit("parent outside the table", [](std::uint8_t* b) { StoreLe32(DirectoryTable(b) + 16 + 4, 0x40000); });
    edit("member data beyond the file", [](std::uint8_t* b) { StoreLe32(Entry(b, 1) + 32, 0x00100000u); });
    edit("member size beyond the file", [](std::uint8_t* b) { StoreLe32(Entry(b, 1) + 36, 0xFFFFFFFFu); });
    edit("member data over the tables", [](std::uint8_t* b) {
        StoreLe32(Entry(b, 1) + 32, LoadLe32(b + 12) - LoadLe32(b + 8));
        StoreLe32(Entry(b, 1) + 36, 8);
    });
    edit("compressed size beyond the file",
         [](std::uint8_t* b) { StoreLe32(Entry(b, 1) + 40, 0x7FFFFFFFu); });
    cases.push_back({"version 5 cyclic directory", [] {
                         std::vector<std::uint8_t> bytes = SmallArchive(5);
                         ArchiveKey key;
                         DeriveArchiveKey(kKey, &key);
                         std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 28);
                         XorWithArchiveKey(header.data(), 28, 0, &key);
                         std::uint8_t* region = bytes.data() + LoadLe32(header.data() + 12);
                         const std::uint32_t tableSize = LoadLe32(header.data() + 4);
                         XorWithArchiveKey(region, tableSize, 0, &key);
                         StoreLe32(region + LoadLe32(header.data() + 16) + 32, 0);
                         XorWithArchiveKey(region, tableSize, 0, &key);
                         return bytes;
                     }});
    cases.push_back({"deeper than any path can name", [] { return DeepArchive(2048); }});
    return cases;
}

TEST(ArchiveOpen, DamagedArchivesAreRefusedCleanly) {
    ScratchFolder temp;
    const int filesBefore = PlainFileOpenCount();
    const long blocksBefore = KitMemoryBlockCount();
    for (const DamageCase& c : DamageCases()) {
        const std::vector<std::uint8_t> bytes = c.make();
        WriteFileBytes(temp.File("bad.dat"), bytes);
        ArchiveContext context{};
        EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("bad.dat").c_str(), kKey), -1) << c.what;
        EXPECT_EQ(context.file, nullptr) << c.what;
        EXPECT_EQ(context.tableRegion, nullptr) << c.what;
        EXPECT_EQ(PlainFileOpenCount(), filesBefore) << c.what;
        EXPECT_EQ(KitMemoryBlockCount(), blocksBefore) << c.what;
        CloseAndClearArchive(&context);

        std::vector<std::uint8_t> image = bytes;
        EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), -1) << c.what;
        EXPECT_EQ(context.image, nullptr) << c.what;
        EXPECT_EQ(image, bytes) << c.what << ": the caller's image must come back unchanged";
        EXPECT_EQ(KitMemoryBlockCount(), blocksBefore) << c.what;
    }
}

TEST(ArchiveOpen, EditsThatKeepTheArchiveSoundStillOpen) {
    // The damage table above edits real fields: the same edits with sound values must still open.
    const std::vector<std::uint8_t> good = SmallArchive(3);
    const std::vector<std::function<void(std::uint8_t*)>> sound = {
        [](std::uint8_t*) {}, [](std::uint8_t* b) { StoreLe32(Entry(b, 1) + 36, 99); }, // x one byte shorter
        [](std::uint8_t* b) { StoreLe32(DirectoryTable(b) + 8, 1); }, // the root lists only A
    };
    for (const auto& change : sound) {
        std::vector<std::uint8_t> image = Damage(good, change);
        ArchiveContext context{};
        EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), 0);
        CloseAndClearArchive(&context);
    }
}

TEST(ArchiveOpen, NoMemoryForTheTablesFailsTheOpen) {
    ScratchFolder temp;
    WriteFileBytes(temp.File("a.dat"), SmallArchive(4));
    const int filesBefore = PlainFileOpenCount();
    ArchiveContext context{};
    KitMemoryFailAfter(0);
    EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), kKey), -1);
    KitMemoryFailAfter(-1);
    EXPECT_EQ(PlainFileOpenCount(), filesBefore);
    CloseAndClearArchive(&context);
    EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("a.dat").c_str(), kKey), 0);
    CloseAndClearArchive(&context);
}

// A stored name is as long as its upper-case form: its terminator is sought within the record alone. A
// table whose every entry names one record with a name running far past it is refused, from a file and
// from memory alike, while names that keep to their record open.
TEST(ArchiveOpen, NameRunningPastItsRecordIsRefused) {
    ScratchFolder temp;
    struct {
        std::size_t tableSize;
        std::size_t nameRun;
        bool opens;
    } cases[] = {{4096, 3, true}, {4096, 4, false}, {std::size_t{1} << 20, 5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameRun);
        std::vector<std::uint8_t> image = hostile_archive::NameTableImage(c.tableSize, c.nameRun);
        WriteFileBytes(temp.File("h.dat"), image);
        ArchiveContext context;
        ClearArchiveContext(&context);
        EXPECT_EQ(OpenArchiveStreaming(&context, temp.File("h.dat").c_str(), nullptr), c.opens ? 0 : -1);
        CloseAndClearArchive(&context);
        EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr), c.opens ? 0 : -1);
        CloseAndClearArchive(&context);
    }
}

// The deepest tree whose every member a 4095-byte path can name opens, from a file and from memory (in
// memory every member below is deciphered in place and enciphered again on close), and its root member
// and its deepest member read; one level more is among the damaged archives.
TEST(ArchiveOpen, TreeAsDeepAsPathsReachOpens) {
    constexpr int kLevels = 2047;
    const std::string deepest = DeepestPath(kLevels);
    ASSERT_EQ(deepest.size(), 4095u);
    const std::vector<std::uint8_t> bytes = DeepArchive(kLevels);
    ScratchFolder temp;
    WriteFileBytes(temp.File("deep.dat"), bytes);
    ArchiveContext context{};
    ASSERT_EQ(OpenArchiveStreaming(&context, temp.File("deep.dat").c_str(), kKey), 0);
    std::vector<std::uint8_t> member;
    ASSERT_TRUE(ReadMemberDirect(&context, "r", &member));
    EXPECT_EQ(std::string(member.begin(), member.end()), "root");
    ASSERT_TRUE(ReadMemberDirect(&context, deepest.c_str(), &member));
    EXPECT_EQ(std::string(member.begin(), member.end()), "deepest");
    CloseAndClearArchive(&context);

    std::vector<std::uint8_t> image = bytes;
    ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), kKey), 0);
    ASSERT_TRUE(ReadMemberDirect(&context, "r", &member));
    EXPECT_EQ(std::string(member.begin(), member.end()), "root");
    ASSERT_TRUE(ReadMemberDirect(&context, deepest.c_str(), &member));
    EXPECT_EQ(std::string(member.begin(), member.end()), "deepest");
    CloseAndClearArchive(&context);
    EXPECT_EQ(image, bytes);
}

// The image opens (or is refused) alike from a file and from memory, which deciphers it in place and
// enciphers it again at close.
void ExpectOpenResultBothWays(const std::string& file, std::vector<std::uint8_t>& image, bool opens) {
    WriteFileBytes(file, image);
    ArchiveContext context;
    ClearArchiveContext(&context);
    EXPECT_EQ(OpenArchiveStreaming(&context, file.c_str(), nullptr), opens ? 0 : -1);
    CloseAndClearArchive(&context);
    EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr), opens ? 0 : -1);
    CloseAndClearArchive(&context);
}

// Entries that share a name record: a 16 MiB table whose every entry names one record of the largest
// length opens, from a file and from memory, as it always has. A record found sound for one entry
// vouches only for its own offset: an entry naming a place inside it is checked on its own and refused.
TEST(ArchiveOpen, SharedNameRecordsKeepTheirResult) {
    ScratchFolder temp;
    const std::vector<std::uint8_t> longest = hostile_archive::NameRecord(
        std::vector<std::uint8_t>(hostile_archive::kLongestNameUnits * 4 - 1, 'A'),
        std::vector<std::uint8_t>(hostile_archive::kLongestNameUnits * 4 - 1, 'a'));
    std::vector<std::uint32_t> intoTheRecord(1000, 0);
    intoTheRecord.push_back(4); // its units and checksum read from the upper-case name
    struct {
        const char* what;
        std::vector<std::uint8_t> image;
        bool opens;
    } cases[] = {
        {"16 MiB naming the longest record", hostile_archive::LongestNameTableImage(std::size_t{16} << 20),
         true},
        {"an entry naming a place inside it", hostile_archive::ImageFromNameTable(longest, intoTheRecord),
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOpenResultBothWays(temp.File("s.dat"), c.image, c.opens);
    }
}

// Name records that overlap: entries naming different offsets of one run of 0xFF bytes read records of
// the largest length, whose stored names find their zero only far on. A 16 MiB table of them opens, as
// it always has. Around one zero, the farthest offset whose name reaches it and the nearest one open,
// and the offsets one step beyond either are refused, whether the zeros were indexed before or by that
// very check, and also when there is no memory for the index.
TEST(ArchiveOpen, OverlappingNameRecordsKeepTheirResult) {
    ScratchFolder temp;
    // Two periods, each ending in a zero: a record at offset o reaches the first one, at 524,287, from
    // 4 <= o <= 262,143, its stored name starting at o + 262,144 and searched for 262,140 bytes.
    std::vector<std::uint8_t> names(2 * hostile_archive::kOverlapPeriod, 0xFF);
    names[hostile_archive::kOverlapPeriod - 1] = 0;
    names[2 * hostile_archive::kOverlapPeriod - 1] = 0;
    const auto naming = [&](std::vector<std::uint32_t> offsets) {
        return hostile_archive::ImageFromNameTable(names, offsets);
    };
    struct {
        const char* what;
        std::vector<std::uint8_t> image;
        bool opens;
    } cases[] = {
        {"16 MiB of overlapping records", hostile_archive::OverlappingNameTableImage(std::size_t{16} << 20),
         true},
        {"the farthest and the nearest offset", naming({4, 262143}), true},
        {"one before the farthest", naming({3}), false},
        {"one before the farthest, zeros indexed already", naming({4, 3}), false},
        {"one past the nearest", naming({262143, 262144}), false},
        {"one past the nearest, zeros indexed already", naming({4, 262144}), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOpenResultBothWays(temp.File("o.dat"), c.image, c.opens);
        if (c.image.size() > names.size() + 4096) continue; // the slow way is for the small ones
        ArchiveContext context;
        ClearArchiveContext(&context);
        // An open from memory allocates the three tables of its checks, then the index: without memory
        // for the index, the names are searched the slow way, to the same result.
        KitMemoryFailAfter(3);
        EXPECT_EQ(OpenArchiveFromMemory(&context, c.image.data(), c.image.size(), nullptr), c.opens ? 0 : -1);
        KitMemoryFailAfter(-1);
        CloseAndClearArchive(&context);
    }
}

} // namespace
