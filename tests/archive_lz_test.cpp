// The LZ decoder on hand-built blocks (every token kind), corrupt blocks that must fail without
// touching memory outside either buffer, and encoder round trips.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_lz.h"
#include "tests/support/archive_test_util.h"
#include "tools/archive_writer/lz_encoder.h"

namespace {

// The block starts with a 9-byte header: the little-endian decompressed size, then the
// little-endian compressed size counting the header, then the escape byte. The token stream
// follows. compressedOverride puts a different compressed size in the header.
std::vector<std::uint8_t> Block(std::uint32_t decompressed, std::uint8_t escape,
                                const std::vector<std::uint8_t>& tokens,
                                std::int64_t compressedOverride = -1) {
    std::vector<std::uint8_t> block(9 + tokens.size());
    StoreLe32(block.data(), decompressed);
    StoreLe32(block.data() + 4, compressedOverride >= 0 ? static_cast<std::uint32_t>(compressedOverride)
                                                        : static_cast<std::uint32_t>(9 + tokens.size()));
    block[8] = escape;
    std::copy(tokens.begin(), tokens.end(), block.begin() + 9);
    return block;
}

std::string Decode(const std::vector<std::uint8_t>& block, std::int64_t* result = nullptr) {
    const std::uint32_t size = LoadLe32(block.data());
    // The decoder is bounded by the declared size alone, so any change to the sixteen 0xCD guard
    // bytes means a write past the output.
    std::vector<std::uint8_t> out(size + 16, 0xCD); // guard bytes after the declared size
    const std::int64_t r = DecodeArchiveLzBounded(block.data(), block.size(), out.data(), size);
    if (result != nullptr) *result = r;
    for (std::size_t i = size; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCD) << "written past the output";
    return std::string(out.begin(), out.begin() + size);
}

TEST(LzDecode, TokenKinds) {
    struct Row {
        const char* what;
        std::uint32_t size;
        std::uint8_t escape;
        std::vector<std::uint8_t> tokens;
        std::string expected;
    } rows[] = {
        {"copy with code above escape", 9, 0x10, {'A', 'B', 'C', 0x10, 0x11, 0x02}, "ABCABCABC"},
        {"escaped escape", 1, 0x10, {0x10, 0x10}, "\x10"},
        {"code below escape is the code",
         7,
         0x80,
         {'x', 'y', 0x80, 0x08, 0x01},
         "xyxyxyx"}, // length 5, distance 2
        {"distance 1 repeats one byte",
         11,
         0x10,
         {'z', 0x10, 0x31, 0x00},
         std::string(11, 'z')}, // code 0x30: len 6+4
        {"16-bit distance",
         8,
         0x00,
         {'a', 'b', 'c', 'd', 0x00, 0x02, 0x03, 0x00},
         "abcdabcd"}, // code 1, dist 4
        {"24-bit distance", 8, 0x00, {'a', 'b', 'c', 'd', 0x00, 0x03, 0x03, 0x00, 0x00}, "abcdabcd"},
        {"first form-3 copies from distance 1", 5, 0x10, {'q', 0x10, 0x03}, "qqqqq"},
    };
    // A token byte above the escape stands for that byte minus one. The code's top five bits plus
    // four give the copy length, and its low two bits pick the distance form: one, two or three
    // bytes, or the previous distance plus one. For example, 0x11 gives code 0x10 with length 2 +
    // 4 = 6, and distance byte 2 means distance 3, so "ABC" grows to nine bytes.
    for (const Row& row : rows) {
        std::int64_t result = 0;
        EXPECT_EQ(Decode(Block(row.size, row.escape, row.tokens), &result), row.expected) << row.what;
        // On success the decoder returns the decoded length, which equals the declared size.
        EXPECT_EQ(result, row.size) << row.what;
    }
}

TEST(LzDecode, FormThreeRepeatsOneMoreThanThePreviousDistance) {
    // 40 distinct bytes, a copy from distance 40 (field 39), then form 3 copies from distance 41.
    std::vector<std::uint8_t> tokens;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        tokens.push_back(static_cast<std::uint8_t>('0' + i));
        expected.push_back(static_cast<char>('0' + i));
    }
    // Code 0 is form 0 with a one-byte field, so field 39 means distance 40, and the copy takes
    // the first four bytes.
    tokens.insert(tokens.end(), {0xFF, 0x00, 39}); // escape 0xFF, code 0: length 4, distance 40
    expected += expected.substr(0, 4);
    tokens.insert(tokens.end(), {0xFF, 0x03}); // form 3: distance 41, length 4
    const std::string now = expected;
    // The form-3 token uses the previous distance 40 plus one. The output then holds 44 bytes, so
    // the copy starts 41 back, at index 3.
    expected += now.substr(now.size() - 41, 4);
    EXPECT_EQ(Decode(Block(static_cast<std::uint32_t>(expected.size()), 0xFF, tokens)), expected);
}

TEST(LzDecode, LongestLengthUsesTheExtraByte) {
    // code 0xFC: length bits 31, extra-byte flag, form 0; extra byte 0xFF gives 31 | 0xFF << 5 = 8191, +4.
    const std::vector<std::uint8_t> block = Block(8196, 0x00, {'r', 0x00, 0xFD, 0xFF, 0x00});
    std::int64_t result = 0;
    EXPECT_EQ(Decode(block, &result), std::string(8196, 'r'));
    EXPECT_EQ(result, 8196);
}

TEST(LzDecode, SizeOnlyCallAndEmptyStream) {
    // A compressed size of 9 is a header with no tokens. With no output buffer, both entry points
    // only report the declared size, 1234.
    const std::vector<std::uint8_t> block = Block(1234, 0x10, {}, 9);
    EXPECT_EQ(DecodeArchiveLz(block.data(), nullptr), 1234);
    EXPECT_EQ(DecodeArchiveLzBounded(block.data(), 9, nullptr, 0), 1234);
    std::int64_t result = 1;
    // A declared size of zero with no tokens decodes to nothing and returns 0 rather than -1.
    Decode(Block(0, 0x10, {}, 9), &result);
    EXPECT_EQ(result, 0);
    Decode(Block(0, 0x10, {}, 3), &result); // a compressed size below 9 is an empty stream
    EXPECT_EQ(result, 0);
}

TEST(LzDecode, CorruptBlocksFailWithinBothBuffers) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> block;
    } rows[] = {
        {"distance before the output start", Block(8, 0x10, {'a', 0x10, 0x00, 0x05})},
        {"distance with nothing output yet", Block(4, 0x10, {0x10, 0x03})},
        {"copy past the declared size", Block(5, 0x10, {'a', 0x10, 0x08, 0x00})},
        {"literal past the declared size", Block(1, 0x10, {'a', 'b'})},
        {"escaped escape past the declared size", Block(1, 0x10, {'a', 0x10, 0x10})},
        {"token cut after the escape", Block(2, 0x10, {'a', 0x10})},
        {"token cut in the extra length byte", Block(40, 0x10, {'a', 0x10, 0x05})},
        {"token cut in its distance", Block(8, 0x10, {'a', 'b', 0x10, 0x02, 0x01})},
        {"fewer bytes than declared", Block(10, 0x10, {'a', 'b'})},
        {"compressed size beyond the buffer", Block(3, 0x10, {'a', 'b', 'c'}, 100)},
    };
    // Every row must return -1, and Decode's guard check also fails any row that wrote past its
    // declared size.
    for (const Row& row : rows) {
        std::int64_t result = 0;
        Decode(row.block, &result);
        EXPECT_EQ(result, -1) << row.what;
    }
    // The declared 100 bytes exceed the 10-byte output, and an 8-byte input cannot hold the 9-byte
    // header, so both calls must return -1.
    const std::vector<std::uint8_t> tooBig = Block(100, 0x10, {'a'});
    std::vector<std::uint8_t> small(10);
    EXPECT_EQ(DecodeArchiveLzBounded(tooBig.data(), tooBig.size(), small.data(), small.size()), -1);
    EXPECT_EQ(DecodeArchiveLzBounded(tooBig.data(), 8, small.data(), small.size()), -1); // header cut
}

TEST(LzEncode, RoundTripsAndShrinksSheets) {
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({0x42});
    inputs.push_back(std::vector<std::uint8_t>(100000, 0x00));
    inputs.push_back(archive_test::SheetLikeBytes(300000));
    // Forty passes over all 256 values leave no byte value unused, so whichever escape the encoder
    // picks also occurs as a literal.
    std::vector<std::uint8_t> allBytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<std::uint8_t>(b));
    inputs.push_back(allBytes); // every value present: the escape code must be escaped
    std::vector<std::uint8_t> noise(20000);
    std::uint32_t state = 12345;
    for (auto& b : noise) {
        // A fixed seed gives the same incompressible noise on every run. The top byte of the state
        // is used because the low bits of this generator repeat with short periods.
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    inputs.push_back(noise);
    std::vector<std::uint8_t> farRepeat = noise; // a repeat 20000 back: a two-byte distance
    farRepeat.insert(farRepeat.end(), noise.begin(), noise.end());
    inputs.push_back(farRepeat);
    std::vector<std::uint8_t> veryFar(70000, 0);
    for (std::size_t i = 0; i < 3000; ++i) veryFar[i] = noise[i];
    // The second run of 3000 noise bytes sits 70000 after the first, farther than a two-byte field
    // can reach, so the match needs a three-byte distance.
    veryFar.insert(veryFar.end(), noise.begin(), noise.begin() + 3000); // 70000 back: three bytes
    inputs.push_back(veryFar);

    for (const std::vector<std::uint8_t>& input : inputs) {
        const std::vector<std::uint8_t> block = EncodeArchiveLz(input.data(), input.size());
        std::vector<std::uint8_t> out(input.size());
        ASSERT_EQ(DecodeArchiveLzBounded(block.data(), block.size(), out.data(), out.size()),
                  static_cast<std::int64_t>(input.size()));
        ASSERT_EQ(out, input);
        ASSERT_EQ(DecodeArchiveLz(block.data(), out.data()), static_cast<std::int64_t>(input.size()));
    }
    const std::vector<std::uint8_t> sheet = archive_test::SheetLikeBytes(300000);
    // Sheet-like data must shrink below a fifth of its size. The doubled noise must cost little
    // more than one copy, which shows the far repeat was found.
    EXPECT_LT(EncodeArchiveLz(sheet.data(), sheet.size()).size(), sheet.size() / 5);
    EXPECT_LT(EncodeArchiveLz(farRepeat.data(), farRepeat.size()).size(), noise.size() + 2000);
}

} // namespace
