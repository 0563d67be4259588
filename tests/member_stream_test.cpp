// Member streams over archives of every version, stored and compressed.
#include "platform/archive/internal/member_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/archive_key.h"
#include "platform/archive/internal/archive_open.h"
#include "platform/core/kit_core.h"
#include "tests/support/test_archives.h"

namespace {

using namespace test_archives;
namespace fs = std::filesystem;

// folder_ is built before archive_, so each test runs inside the scratch folder. TearDown closes
// whatever archive the test left open.
class MemberStreamTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearArchiveContext(&archive_); }
    void TearDown() override { CloseAndClearArchive(&archive_); }

    // Opens the archive with the data archive's key. A failed ASSERT here returns only from this
    // helper, so the calling test goes on with an unopened archive.
    void Open(const fs::path& path) {
        ASSERT_EQ(OpenArchiveStreaming(&archive_, path.c_str(), kDataArchiveKeyString), 0);
    }

    // Collects a member through reads of `piece` bytes until one returns 0. For example, 5000
    // bytes in pieces of 333 take 15 full reads, one read of 5 and a final read of 0.
    std::vector<std::uint8_t> ReadAll(ArchiveFileStream* stream, std::size_t piece) {
        std::vector<std::uint8_t> all;
        std::vector<std::uint8_t> buffer(piece);
        for (;;) {
            const std::size_t got = ReadArchiveFileStream(stream, buffer.data(), piece);
            if (got == 0) break;
            all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        }
        return all;
    }

    ScratchFolder folder_{ScratchFolder::kEnter};
    ArchiveContext archive_;
};

// One archive format: the writer's version number and whether it is asked to compress.
struct Format {
    int version;
    bool compress;
};

class MemberStreamFormatTest : public MemberStreamTest, public ::testing::WithParamInterface<Format> {};

// Every format delivers each member's bytes, read in pieces or from any position.
TEST_P(MemberStreamFormatTest, ReadsSeeksAndTellsEveryMember) {
    // Member names match without regard to case and use '/' between folders. "PATTERN.BIN" opens
    // Pattern.bin, and "sub/inner.TXT" opens Sub/Inner.txt.
    const Format format = GetParam();
    const std::vector<std::uint8_t> pattern = PatternBytes(5000);
    const std::vector<std::uint8_t> noise = NoiseBytes(777, 3);
    const ArchiveWriterLayout layout =
        WriteArchive("a.dat",
                     {File("Pattern.bin", pattern), File("noise.BIN", noise), File("empty", {}),
                      Folder("Sub", {File("Inner.txt", Bytes("inner text"))})},
                     format.version, format.compress);
    Open("a.dat");
    bool anyCompressed = false;
    for (const auto& placement : layout.files) anyCompressed |= placement.compressed;
    // The writer compresses only when asked, and only from version 2 on, so versions 0 and 1 store
    // every member as is.
    EXPECT_EQ(anyCompressed, format.compress && format.version >= 2);

    ArchiveFileStream stream;
    ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "PATTERN.BIN", 0), 0);
    EXPECT_EQ(ReadAll(&stream, 333), pattern);
    // The last read in ReadAll returned 0, which set the end flag, and tell stands at the member's
    // size.
    EXPECT_EQ(EofArchiveFileStream(&stream), -1);
    EXPECT_EQ(TellArchiveFileStream(&stream), 5000);

    // From the middle, from the end, relative.
    std::uint8_t bytes[64];
    // Origins 0, 1 and 2 count from the start, the current position and the end, as with SEEK_SET,
    // SEEK_CUR and SEEK_END. A seek clears the end flag.
    EXPECT_EQ(SeekArchiveFileStream(&stream, 1234, 0), 0);
    EXPECT_EQ(EofArchiveFileStream(&stream), 0);
    ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 10), 10u);
    EXPECT_EQ(0, std::memcmp(bytes, pattern.data() + 1234, 10));
    // Seeking -20 from the end lands at 4980, so a request for 64 bytes gets only the last 20.
    // Then -100 from the current 5000 gives 4900.
    EXPECT_EQ(SeekArchiveFileStream(&stream, -20, 2), 0);
    EXPECT_EQ(TellArchiveFileStream(&stream), 4980);
    ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 64), 20u);
    EXPECT_EQ(0, std::memcmp(bytes, pattern.data() + 4980, 20));
    EXPECT_EQ(SeekArchiveFileStream(&stream, -100, 1), 0);
    EXPECT_EQ(TellArchiveFileStream(&stream), 4900);
    ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 1), 1u);
    EXPECT_EQ(bytes[0], pattern[4900]);
    EXPECT_EQ(CloseArchiveFileStream(&stream), 0);

    ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "Noise.bin", 0), 0);
    EXPECT_EQ(ReadAll(&stream, 100), noise);
    EXPECT_EQ(CloseArchiveFileStream(&stream), 0);

    ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "sub/inner.TXT", 0), 0);
    EXPECT_EQ(ReadAll(&stream, 4), Bytes("inner text"));
    EXPECT_EQ(CloseArchiveFileStream(&stream), 0);

    // An empty member: the first read finds the end.
    ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "EMPTY", 0), 0);
    // An empty member does not start with the end flag set. Only the first read, which returns 0,
    // sets it.
    EXPECT_EQ(EofArchiveFileStream(&stream), 0);
    EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 0u);
    EXPECT_EQ(EofArchiveFileStream(&stream), -1);
    EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
}

// Version 2 runs only compressed, and versions 0, 1 and 3 only stored; versions 4 and 5 run both
// ways.
INSTANTIATE_TEST_SUITE_P(Versions, MemberStreamFormatTest,
                         ::testing::Values(Format{0, false}, Format{1, false}, Format{2, true},
                                           Format{3, false}, Format{4, false}, Format{4, true},
                                           Format{5, false}, Format{5, true}),
                         [](const auto& info) {
                             // Names each instance after its format, for example V4Compressed or
                             // V0Stored.
                             return "V" + std::to_string(info.param.version) +
                                    (info.param.compress ? "Compressed" : "Stored");
                         });

// The end of a member follows the C library: a read that ends exactly there leaves the flag clear.
TEST_F(MemberStreamTest, EndOfMemberAndSeekClamping) {
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        CloseAndClearArchive(&archive_);
        // The compressed case holds ten equal bytes and the stored case ten digits. Both members
        // are 10 bytes long, which is the limit the seeks below clamp to.
        WriteArchive("ten.dat", {File("TEN", compress ? Bytes("aaaaaaaaaa") : Bytes("0123456789"))}, 5,
                     compress);
        Open("ten.dat");
        ArchiveFileStream stream;
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "ten", 0), 0);
        std::uint8_t bytes[8];
        // A zero-byte read returns 0 without setting the end flag.
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 0), 0u);
        EXPECT_EQ(EofArchiveFileStream(&stream), 0);
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 4u);
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 4u);
        // The third read asks for 4, gets the last 2 and leaves the flag clear. Only the next
        // read, which finds no byte at all, sets it.
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 2u);
        EXPECT_EQ(EofArchiveFileStream(&stream), 0);
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 0u);
        EXPECT_EQ(EofArchiveFileStream(&stream), -1);
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 4), 0u);

        // Every seek lands inside 0 to 10: a result before the start stops at 0, and one past the
        // end stops at 10. This holds even for INT64_MAX and INT64_MIN added to the current
        // position or the end. The cases run in order, so {4, 1} starts from the 3 left by the
        // case before it.
        const struct {
            std::int64_t offset;
            int origin;
            std::int64_t position;
        } seeks[] = {
            {-5, 0, 0},         {110, 0, 10},      {3, 7, 3}, // any other origin counts from the start
            {4, 1, 7},          {-100, 1, 0},      {-1, 2, 9},         {100, 2, 10},
            {INT64_MAX, 1, 10}, {INT64_MIN, 1, 0}, {INT64_MAX, 2, 10}, {INT64_MIN, 2, 0},
        };
        for (const auto& seek : seeks) {
            EXPECT_EQ(SeekArchiveFileStream(&stream, seek.offset, seek.origin), 0);
            EXPECT_EQ(TellArchiveFileStream(&stream), seek.position)
                << seek.offset << " from " << seek.origin;
        }
        // A seek clears the end flag; a read at the end sets it again.
        ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 8), 8u);
        // From position 0, left by the last seek, 8 bytes and then 2 remain, and the third read
        // sets the flag.
        ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 8), 2u);
        ASSERT_EQ(ReadArchiveFileStream(&stream, bytes, 8), 0u);
        ASSERT_EQ(EofArchiveFileStream(&stream), -1);
        // Seeking 0 from the end moves nothing but clears the flag. The next read finds no byte
        // and sets it again.
        EXPECT_EQ(SeekArchiveFileStream(&stream, 0, 2), 0);
        EXPECT_EQ(EofArchiveFileStream(&stream), 0);
        EXPECT_EQ(ReadArchiveFileStream(&stream, bytes, 1), 0u);
        EXPECT_EQ(EofArchiveFileStream(&stream), -1);
        // A stream opened with 0 as its last argument has no deferred step, and the idle check
        // still returns 1.
        EXPECT_EQ(CompleteDeferredStreamStep(&stream), 1);
        EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        // Closing returns every byte of the stream record to zero.
        const ArchiveFileStream zero{};
        EXPECT_EQ(0, std::memcmp(&stream, &zero, sizeof stream));
    }
}

// Both members are read in turns of 7 bytes through the same archive, so each stream must keep its
// own position. Sixty turns cover 420 bytes, more than the 300 each member holds, so the later
// reads return 0.
TEST_F(MemberStreamTest, TwoStreamsOnOneArchiveKeepTheirOwnPositions) {
    const auto first = NoiseBytes(300, 1);
    const auto second = NoiseBytes(300, 2);
    WriteArchive("two.dat", {File("A", first), File("B", second)}, 4, false);
    Open("two.dat");
    ArchiveFileStream a;
    ArchiveFileStream b;
    ASSERT_EQ(OpenArchiveFileStream(&a, &archive_, "A", 0), 0);
    ASSERT_EQ(OpenArchiveFileStream(&b, &archive_, "B", 0), 0);
    std::vector<std::uint8_t> gotA;
    std::vector<std::uint8_t> gotB;
    std::uint8_t piece[7];
    for (int i = 0; i < 60; ++i) {
        std::size_t n = ReadArchiveFileStream(&a, piece, sizeof piece);
        gotA.insert(gotA.end(), piece, piece + n);
        n = ReadArchiveFileStream(&b, piece, sizeof piece);
        gotB.insert(gotB.end(), piece, piece + n);
    }
    EXPECT_EQ(gotA, first);
    EXPECT_EQ(gotB, second);
    CloseArchiveFileStream(&a);
    CloseArchiveFileStream(&b);
}

TEST_F(MemberStreamTest, MissingMembersAndFoldersDoNotOpen) {
    WriteArchive("m.dat", {File("A", Bytes("a")), Folder("Dir", {File("B", Bytes("b"))})});
    Open("m.dat");
    const long blocks = KitMemoryBlockCount();
    const int files = PlainFileOpenCount();
    ArchiveFileStream stream;
    // "Dir" names a folder, "A/B" goes through a file, and "" names nothing. Each open fails and
    // leaves the record all zero. The counts taken before the loop show that no memory block or
    // plain file is kept open.
    for (const char* path : {"missing", "Dir", "Dir/missing", "A/B", ""}) {
        EXPECT_EQ(OpenArchiveFileStream(&stream, &archive_, path, 0), -1) << path;
        const ArchiveFileStream zero{};
        EXPECT_EQ(0, std::memcmp(&stream, &zero, sizeof stream));
    }
    EXPECT_EQ(KitMemoryBlockCount(), blocks);
    EXPECT_EQ(PlainFileOpenCount(), files);
}

// The archive file loses its tail after the archive was opened: a read reports only the bytes that
// were there, and they are the right ones.
TEST_F(MemberStreamTest, ShortArchiveFileReportsWhatItDelivered) {
    // The archive is cut 600 bytes into the member's data after the archive was opened, so the
    // stream finds the tail gone only when it reads.
    const auto data = NoiseBytes(1000, 9);
    const ArchiveWriterLayout layout = WriteArchive("cut.dat", {File("DATA", data)}, 5, false);
    Open("cut.dat");
    ASSERT_EQ(layout.files.size(), 1u);
    // dataAddress counts from dataStart, so their sum is the file offset of the member's first
    // byte.
    const std::uint64_t cutAt = layout.dataStart + layout.files[0].dataAddress + 600;
    fs::resize_file("cut.dat", cutAt);

    ArchiveFileStream stream;
    ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "DATA", 0), 0);
    // The buffer is filled with 0xEE, and only the first 600 bytes, the ones the read reports, are
    // compared.
    std::vector<std::uint8_t> buffer(1000, 0xEE);
    EXPECT_EQ(ReadArchiveFileStream(&stream, buffer.data(), 1000), 600u);
    EXPECT_EQ(0, std::memcmp(buffer.data(), data.data(), 600));
    EXPECT_EQ(TellArchiveFileStream(&stream), 600);
    // This short read sets the end flag at once, unlike the read above that stopped at the
    // member's own end.
    EXPECT_EQ(EofArchiveFileStream(&stream), -1);
    CloseArchiveFileStream(&stream);
}

// A damaged compressed member: a block whose header no longer matches fails its open and keeps no
// memory; a damaged byte in the coded data still decodes to the recorded size, but to other bytes.
TEST_F(MemberStreamTest, DamagedCompressedMemberFailsItsOpenOrReadsOtherBytes) {
    // The member is stored compressed under version 4, and each case damages one byte of its
    // stored block.
    const ArchiveWriterLayout layout = WriteArchive("lz.dat", {File("LZ", PatternBytes(4000))}, 4, true);
    ASSERT_EQ(layout.files.size(), 1u);
    ASSERT_TRUE(layout.files[0].compressed);
    const std::uint32_t start = layout.dataStart + layout.files[0].dataAddress;
    std::vector<char> original;
    {
        std::ifstream in("lz.dat", std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::uint32_t offset; // in the stored block
        int opened;
    };
    // Offsets count from the start of the stored block. The cases at 0, 1, 4 and 8 fall in the
    // recorded sizes and the escape code, and the open fails. From offset 9 on they fall in the
    // coded data, and the member still opens.
    const Case cases[] = {
        {"decoded size, low byte", 0, -1},
        {"decoded size, second byte", 1, -1},
        {"coded size", 4, -1},
        {"escape code", 8, -1},
        {"first coded byte", 9, 0},
        {"a byte of the first run", 12, 0},
        {"last coded byte", layout.files[0].storedSize - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> damaged = original;
        // XOR with 0x5A changes the byte whatever it held, and each case starts again from the
        // undamaged copy.
        damaged[start + c.offset] = static_cast<char>(damaged[start + c.offset] ^ 0x5A);
        WriteFileBytes("lz.dat", std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
        // The archive is closed and opened again so that it reads the rewritten file.
        CloseAndClearArchive(&archive_);
        Open("lz.dat");
        const long blocks = KitMemoryBlockCount();
        ArchiveFileStream stream;
        // The fault starts at kNotThere so that the check below shows the open wrote it: kNone on
        // success, kDamaged on failure.
        ArchiveFault fault = ArchiveFault::kNotThere;
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "LZ", 0, &fault), c.opened);
        EXPECT_EQ(fault, c.opened == 0 ? ArchiveFault::kNone : ArchiveFault::kDamaged);
        if (c.opened == 0) {
            const std::vector<std::uint8_t> all = ReadAll(&stream, 512);
            // The damaged data still decodes to exactly the 4000 bytes recorded, but they differ
            // from the pattern.
            EXPECT_EQ(all.size(), 4000u) << "the member's size and no more";
            EXPECT_NE(all, PatternBytes(4000));
            CloseArchiveFileStream(&stream);
        } else {
            // A failed open gives back every memory block it took.
            EXPECT_EQ(KitMemoryBlockCount(), blocks);
        }
    }
}

// ---- Deferred mode ------------------------------------------------------------------------------------

// The archive file's own bytes at a member position: what a deferred read leaves before its deciphering.
std::vector<std::uint8_t> StoredBytes(const std::string& archive, std::uint32_t dataStart,
                                      const ArchiveWriterFilePlacement& member, std::size_t at,
                                      std::size_t n) {
    // Reads n bytes straight from the archive file, starting at byte `at` of the member, with no
    // deciphering. These are the bytes a deferred read leaves in the caller's buffer until its
    // step completes.
    std::ifstream in(archive, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(dataStart + member.dataAddress + at));
    std::vector<std::uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    return bytes;
}

// A deferred read returns its count at once with the bytes still enciphered; whatever operation comes
// next on the stream, or an idle check, leaves them plain.
TEST_F(MemberStreamTest, DeferredReadOfAStoredMemberIsDecipheredByTheNextOperation) {
    const std::vector<std::uint8_t> noise = NoiseBytes(600, 9);
    for (int version : {4, 5}) {
        SCOPED_TRACE(version);
        CloseAndClearArchive(&archive_);
        const ArchiveWriterLayout layout = WriteArchive("s.dat", {File("Noise", noise)}, version, false);
        Open("s.dat");
        ASSERT_EQ(layout.files.size(), 1u);
        const std::vector<std::uint8_t> stored =
            StoredBytes("s.dat", layout.dataStart, layout.files[0], 100, 50);
        // The comparisons below mean something only if the stored bytes differ from the plain
        // ones.
        ASSERT_NE(stored, std::vector<std::uint8_t>(noise.begin() + 100, noise.begin() + 150));

        using Finish = std::function<void(ArchiveFileStream*)>;
        // Tell reports 150, the position after reading 50 bytes from 100. A seek by 0 from the
        // current position moves nothing and only finishes the step.
        const std::pair<const char*, Finish> finishers[] = {
            {"idle check", [](ArchiveFileStream* s) { EXPECT_EQ(CompleteDeferredStreamStep(s), 1); }},
            {"tell", [](ArchiveFileStream* s) { EXPECT_EQ(TellArchiveFileStream(s), 150); }},
            {"seek", [](ArchiveFileStream* s) { SeekArchiveFileStream(s, 0, 1); }},
            {"eof", [](ArchiveFileStream* s) { EXPECT_EQ(EofArchiveFileStream(s), 0); }},
            {"read",
             [](ArchiveFileStream* s) {
                 std::uint8_t next[1];
                 EXPECT_EQ(ReadArchiveFileStream(s, next, 1), 1u);
             }},
        };
        for (const auto& [what, finish] : finishers) {
            SCOPED_TRACE(what);
            ArchiveFileStream stream;
            // The last argument 1 opens the stream deferred. A stored member has nothing to
            // prepare, so no step waits after the open.
            ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "NOISE", 1), 0);
            EXPECT_EQ(stream.pendingStep, 0);
            SeekArchiveFileStream(&stream, 100, 0);
            std::vector<std::uint8_t> bytes(50);
            ASSERT_EQ(ReadArchiveFileStream(&stream, bytes.data(), bytes.size()), 50u);
            // Step 2 is a read whose count came back at once while the bytes in the caller's
            // buffer are still enciphered. That buffer must stay alive until a later call on the
            // stream deciphers it in place.
            EXPECT_EQ(stream.pendingStep, 2);
            EXPECT_EQ(bytes, stored);
            finish(&stream);
            // A read also leaves the earlier 50 bytes plain, as the next check shows, but its own
            // 1-byte read then waits as step 2. Every other finisher leaves step 0.
            EXPECT_EQ(stream.pendingStep, std::string(what) == "read" ? 2 : 0); // a read leaves its own
            EXPECT_EQ(bytes, std::vector<std::uint8_t>(noise.begin() + 100, noise.begin() + 150));
            EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        }
        // Closing finishes the step too, before the record is cleared.
        ArchiveFileStream stream;
        // Reads all 600 bytes deferred and closes with that step still waiting.
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "NOISE", 1), 0);
        std::vector<std::uint8_t> bytes(600);
        ASSERT_EQ(ReadArchiveFileStream(&stream, bytes.data(), bytes.size()), 600u);
        EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        EXPECT_EQ(bytes, noise);
    }
}

// A compressed member opened deferred holds its block raw until the first operation decodes it.
TEST_F(MemberStreamTest, DeferredOpenOfACompressedMemberReadsCorrectly) {
    const std::vector<std::uint8_t> pattern = PatternBytes(7000);
    for (int version : {2, 4, 5}) {
        SCOPED_TRACE(version);
        CloseAndClearArchive(&archive_);
        const ArchiveWriterLayout layout = WriteArchive("c.dat", {File("P", pattern)}, version, true);
        ASSERT_TRUE(layout.files[0].compressed);
        Open("c.dat");
        const long blocks = KitMemoryBlockCount();
        const int files = PlainFileOpenCount();
        ArchiveFileStream stream;
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "P", 1), 0);
        // Step 1 means the compressed block is held raw and not yet decoded. The stream keeps one
        // more plain file open and has a raw block but no decoded one.
        EXPECT_EQ(stream.pendingStep, 1);
        EXPECT_EQ(PlainFileOpenCount(), files + 1);
        EXPECT_NE(stream.raw, nullptr);
        EXPECT_EQ(stream.decoded, nullptr);
        EXPECT_EQ(ReadAll(&stream, 1000), pattern);
        EXPECT_EQ(stream.raw, nullptr);
        // Once decoded, the raw block is freed and the file it came from is closed. Closing the
        // stream then brings the memory count back to where it was before the open.
        EXPECT_EQ(PlainFileOpenCount(), files); // the block is decoded: its file is let go
        EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        EXPECT_EQ(KitMemoryBlockCount(), blocks);

        // An idle check alone does the work; closing a stream whose step still waits frees everything.
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "P", 1), 0);
        // The idle check alone decodes the block, leaving step 0 with the position still at 0.
        EXPECT_EQ(CompleteDeferredStreamStep(&stream), 1);
        EXPECT_EQ(stream.pendingStep, 0);
        EXPECT_EQ(TellArchiveFileStream(&stream), 0);
        EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        // Opening deferred and closing with the step still waiting also frees the raw block and
        // lets the file go.
        ASSERT_EQ(OpenArchiveFileStream(&stream, &archive_, "P", 1), 0);
        EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
        EXPECT_EQ(KitMemoryBlockCount(), blocks);
        EXPECT_EQ(PlainFileOpenCount(), files);
    }
}

} // namespace
