// LZ blocks of compressed archive members: a 9-byte header (decompressed size, compressed size with
// the header, escape code) and a token stream of literals and copies introduced by the escape code.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kArchiveLzHeaderSize = 9;
constexpr std::uint32_t kArchiveLzMinLength = 4;
constexpr std::uint32_t kArchiveLzMaxLength = 8195;
constexpr std::uint32_t kArchiveLzMaxDistance = 16777216;

// With no destination: the block's decompressed size, from its header. With a destination of at least
// that size: decodes the block, trusting its header's compressed size as the block's length, and
// returns the decompressed size; -1 when the block is corrupt (a token reading past the block, a copy
// from before the output's start, output past the decompressed size, or fewer bytes than declared).
std::int64_t DecodeArchiveLz(const void* block, void* destination);
// As above, but never reads past blockLength bytes of input nor writes past capacity bytes of output:
// -1 also when the header's compressed size exceeds blockLength or the decompressed size exceeds capacity
// (then nothing is written). With no destination only the header is read (blockLength must hold it).
std::int64_t DecodeArchiveLzBounded(const void* block, std::size_t blockLength, void* destination,
                                    std::size_t capacity);
