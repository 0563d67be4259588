// The fixed values of the archive cipher. The reader and the archive builder must agree on every one
// of them, so they live here and nowhere else.
#pragma once
#include <cstdint>

// Every key byte takes this value, before the scramble, when no key string is given.
constexpr std::uint8_t kArchiveNoKeyFillByte = 0xA7;

// All 12 bytes of the key tried when the header does not decipher under the derived key.
constexpr std::uint8_t kArchiveFallbackByte = 0x3C;

// One step of the key scramble: a first operation, then optionally a second one.
enum class ArchiveScrambleOp : std::uint8_t { None, Complement, SwapNibbles, RotateLeft, Xor };

struct ArchiveScrambleStep {
    ArchiveScrambleOp first;
    std::uint8_t firstValue;  // rotation count or XOR constant
    ArchiveScrambleOp second; // None, Complement or Xor
    std::uint8_t secondValue;
};

// Position by position; five positions use an XOR constant. Every step is invertible.
constexpr ArchiveScrambleStep kArchiveScrambleTable[12] = {
    {ArchiveScrambleOp::Xor, 0x5A, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::Complement, 0, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::RotateLeft, 3, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::SwapNibbles, 0, ArchiveScrambleOp::Xor, 0xC3},
    {ArchiveScrambleOp::Xor, 0x27, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::RotateLeft, 1, ArchiveScrambleOp::Complement, 0},
    {ArchiveScrambleOp::SwapNibbles, 0, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::Complement, 0, ArchiveScrambleOp::Xor, 0x9E},
    {ArchiveScrambleOp::RotateLeft, 5, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::Xor, 0x71, ArchiveScrambleOp::None, 0},
    {ArchiveScrambleOp::SwapNibbles, 0, ArchiveScrambleOp::Complement, 0},
    {ArchiveScrambleOp::RotateLeft, 2, ArchiveScrambleOp::Complement, 0},
};
