// Key derivation and the positional cipher: which strings give the same key, and the word-at-a-time
// XOR agreeing with the byte rule at every alignment.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/archive/archive_constants.h"
#include "platform/archive/archive_key.h"

namespace {

// Derives a key from text, which may be null, and returns its twelve bytes so that whole keys
// compare with vector equality.
std::vector<std::uint8_t> KeyOf(const char* text) {
    ArchiveKey key;
    DeriveArchiveKey(text, &key);
    return {key.bytes, key.bytes + 12};
}

// The scramble undone step by step, to see the filling the derivation made.
std::uint8_t Unscramble(int position, std::uint8_t b) {
    // Each of the twelve key positions has its own two-step scramble in the table, and this
    // inverts both steps for one position.
    const ArchiveScrambleStep& step = kArchiveScrambleTable[position];
    // Complement, SwapNibbles and Xor are their own inverses, so they are applied again unchanged.
    // RotateLeft is undone by rotating right by the same count, and the (8 - n) & 7 mask turns n =
    // 0 into a shift of zero instead of eight.
    auto undo = [](ArchiveScrambleOp op, std::uint8_t value, std::uint8_t x) -> std::uint8_t {
        switch (op) {
        case ArchiveScrambleOp::None:
            return x;
        case ArchiveScrambleOp::Complement:
            return static_cast<std::uint8_t>(~x);
        case ArchiveScrambleOp::SwapNibbles:
            return static_cast<std::uint8_t>((x << 4) | (x >> 4));
        case ArchiveScrambleOp::RotateLeft: {
            const unsigned n = value & 7u;
            return static_cast<std::uint8_t>((x >> n) | (x << ((8 - n) & 7u)));
        }
        case ArchiveScrambleOp::Xor:
            return static_cast<std::uint8_t>(x ^ value);
        }
        return x;
    };
    // Undoes the second step first and the first step last, the reverse of the order in which the
    // derivation applies them.
    return undo(step.first, step.firstValue, undo(step.second, step.secondValue, b));
}

std::string Filling(const char* text) {
    const std::vector<std::uint8_t> key = KeyOf(text);
    std::string out;
    for (int i = 0; i < 12; ++i) out.push_back(static_cast<char>(Unscramble(i, key[i])));
    return out;
}

TEST(ArchiveKey, StringsThatFillTheKeyAlikeGiveTheSameKey) {
    struct Row {
        const char* a;
        const char* b;
    } same[] = {
        {nullptr, ""},
        {"abcdefghijkl", "abcdefghijklmnopqrs"},
        {"ab", "abab"},
        {"abc", "abcabcabcabc"},
    };
    // A null string and an empty one give the same key, and characters past the twelfth are
    // ignored. A string that repeats to fill twelve bytes matches its own longer repetition.
    for (const Row& row : same) EXPECT_EQ(KeyOf(row.a), KeyOf(row.b)) << (row.a ? row.a : "(none)");
    EXPECT_NE(KeyOf("abcdefghijkl"), KeyOf("abcdefghijkm"));
    EXPECT_NE(KeyOf(""), KeyOf("a"));
}

TEST(ArchiveKey, ShortStringsRepeatThenFillWithTheirStart) {
    EXPECT_EQ(Filling("abcdefghijkl"), "abcdefghijkl");
    EXPECT_EQ(Filling("abcde"), "abcdeabcdeab");
    EXPECT_EQ(Filling("abcdefg"), "abcdefgabcde");
    EXPECT_EQ(Filling("x"), std::string(12, 'x'));
    EXPECT_EQ(Filling(nullptr), std::string(12, static_cast<char>(kArchiveNoKeyFillByte)));
}

TEST(ArchiveKey, ScrambleGivesDistinctKeysForDistinctFillings) {
    // Every step is invertible: a byte position never maps two values to one.
    for (int position = 0; position < 12; ++position) {
        bool seen[256] = {};
        for (int v = 0; v < 256; ++v) {
            char text[13];
            std::memset(text, 'a', 12);
            text[12] = '\0';
            // A zero byte would end the string early, so v = 0 is skipped. Each of the other 255
            // values goes into one position, with 'a' everywhere else.
            text[position] = static_cast<char>(v == 0 ? 'a' : v);
            if (v == 0) continue;
            const std::uint8_t b = KeyOf(text)[position];
            // If two values gave one key byte at the same position, the scramble would lose
            // information.
            EXPECT_FALSE(seen[b]) << position << " " << v;
            seen[b] = true;
        }
    }
}

TEST(ArchiveKey, FallbackKeyIsTwelveFallbackBytes) {
    ArchiveKey key;
    MakeFallbackArchiveKey(&key);
    for (std::uint8_t b : key.bytes) EXPECT_EQ(b, kArchiveFallbackByte);
}

TEST(ArchiveCipher, WordRuleEqualsByteRule) {
    ArchiveKey key;
    DeriveArchiveKey("cipherkey", &key);
    // The lengths straddle the 12-byte key period and common word sizes. The large position is 4
    // modulo 12, which checks that the key index wraps correctly for a 64-bit position.
    const std::size_t lengths[] = {0, 1, 11, 12, 13, 25, 100, 1001};
    const std::uint64_t positions[] = {0, 7, 13, 11, 24, 0x7FFFFFF0ull};
    for (std::uint64_t position : positions) {
        for (std::size_t length : lengths) {
            // Offsetting the start by 0 to 3 bytes makes any word-wide path begin and end
            // unaligned.
            for (std::size_t misalign = 0; misalign < 4; ++misalign) {
                std::vector<std::uint8_t> buffer(length + misalign);
                for (std::size_t i = 0; i < buffer.size(); ++i)
                    buffer[i] = static_cast<std::uint8_t>(i * 37 + 5);
                std::vector<std::uint8_t> expected = buffer;
                for (std::size_t i = 0; i < length; ++i)
                    expected[misalign + i] ^= key.bytes[(position + i) % 12];
                XorWithArchiveKey(buffer.data() + misalign, length, position, &key);
                ASSERT_EQ(buffer, expected) << "position " << position << " length " << length;
            }
        }
    }
}

TEST(ArchiveCipher, PositionThirteenStartsAtKeyByteOneAndTwiceRestores) {
    ArchiveKey key;
    DeriveArchiveKey("cipherkey", &key);
    std::uint8_t bytes[3] = {0, 0, 0};
    // Position 13 is 1 modulo 12, so the first byte takes key byte 1 and the third takes key byte
    // 3. Applying the same XOR stream a second time restores the zeros.
    XorWithArchiveKey(bytes, 3, 13, &key);
    EXPECT_EQ(bytes[0], key.bytes[1]);
    EXPECT_EQ(bytes[2], key.bytes[3]);
    XorWithArchiveKey(bytes, 3, 13, &key);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
}

} // namespace
