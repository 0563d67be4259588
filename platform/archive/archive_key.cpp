// Key derivation and the positional XOR cipher.
#include "platform/archive/archive_key.h"

#include "platform/archive/archive_constants.h"
#include "platform/core/kit_core.h"

#include <cstring>
#include <unistd.h>

namespace {

// value is read only by RotateLeft and Xor. In SwapNibbles the cast drops the bits shifted above
// 8, so 0x12 becomes 0x21.
std::uint8_t ApplyOp(ArchiveScrambleOp op, std::uint8_t value, std::uint8_t byte) {
    switch (op) {
    case ArchiveScrambleOp::None:
        return byte;
    case ArchiveScrambleOp::Complement:
        return static_cast<std::uint8_t>(~byte);
    case ArchiveScrambleOp::SwapNibbles:
        return static_cast<std::uint8_t>((byte << 4) | (byte >> 4));
    case ArchiveScrambleOp::RotateLeft: {
        // Only the low three bits count, and n of 0 leaves the byte unchanged. Rotating 0x81 left
        // by 3 gives 0x0C.
        const unsigned n = value & 7u;
        return static_cast<std::uint8_t>((byte << n) | (byte >> ((8 - n) & 7u)));
    }
    case ArchiveScrambleOp::Xor:
        return static_cast<std::uint8_t>(byte ^ value);
    }
    return byte;
}

} // namespace

void DeriveArchiveKey(const char* keyString, ArchiveKey* out) {
    const std::size_t length = keyString != nullptr ? std::strlen(keyString) : 0;
    if (length == 0) {
        FillBytes(out->bytes, kArchiveNoKeyFillByte, sizeof(out->bytes));
    } else if (length >= 12) {
        CopyBytes(out->bytes, keyString, 12);
    } else {
        // Whole copies while they fit, then the start of the string over the rest.
        std::size_t at = 0;
        // For a 5-letter string the copies land at 0 and 5, leaving at at 10. The last 2 bytes
        // then take the string's first 2 letters.
        while (at + length <= 12) {
            CopyBytes(out->bytes + at, keyString, length);
            at += length;
        }
        CopyBytes(out->bytes + at, keyString, 12 - at);
    }
    // Each position goes through its own table step, first operation then second, however the
    // bytes were filled.
    for (int i = 0; i < 12; ++i) {
        const ArchiveScrambleStep& step = kArchiveScrambleTable[i];
        std::uint8_t b = ApplyOp(step.first, step.firstValue, out->bytes[i]);
        out->bytes[i] = ApplyOp(step.second, step.secondValue, b);
    }
}

void MakeFallbackArchiveKey(ArchiveKey* out) {
    FillBytes(out->bytes, kArchiveFallbackByte, sizeof(out->bytes));
}

void XorWithArchiveKey(void* buffer, std::size_t length, std::uint64_t position, const ArchiveKey* key) {
    std::uint8_t* p = static_cast<std::uint8_t*>(buffer);
    // k is the key index of the first byte. Bytes up to the next multiple of 12 are XORed singly
    // until k wraps to 0, so the block loop can use the key in its own order. Position 14 gives k
    // 2, and bytes 0 to 9 take key bytes 2 to 11.
    unsigned k = static_cast<unsigned>(position % 12);
    std::size_t i = 0;
    if (length >= 12) {
        while (k != 0) {
            p[i++] ^= key->bytes[k];
            k = (k + 1) % 12;
        }
        // memcpy avoids unaligned word access. XOR acts bytewise, so each block gets the same
        // result as the byte loop.
        std::uint32_t words[3];
        std::memcpy(words, key->bytes, 12);
        for (; length - i >= 12; i += 12) {
            std::uint32_t block[3];
            std::memcpy(block, p + i, 12);
            block[0] ^= words[0];
            block[1] ^= words[1];
            block[2] ^= words[2];
            std::memcpy(p + i, block, 12);
        }
    }
    for (; i < length; ++i) {
        p[i] ^= key->bytes[k];
        k = (k + 1) % 12;
    }
}

int ReadDecrypted(PlainFile* file, std::int64_t position, void* buffer, std::size_t length,
                  const ArchiveKey* key) {
    if (length == 0) return 0;
    // The position is only the cipher offset. The read itself starts wherever the file stands.
    if (position == -1) position = PlainFileTell(file);
    const std::size_t got = PlainFileRead(buffer, length, 1, file);
    while (PlainFileIsIdle(file) == 0) ::usleep(1000);
    if (got != 1 || position < 0) {
        FillBytes(buffer, 0, length);
        return -1;
    }
    XorWithArchiveKey(buffer, length, static_cast<std::uint64_t>(position), key);
    return 0;
}
