// The LZ decoder. Archive members are outside input, so every token is checked against what is left
// of the block and of the output before it is acted on.
#include "platform/archive/archive_lz.h"

#include "platform/archive/archive_format.h"
#include "platform/core/kit_core.h"

// Decoding takes the header's compressed size as the block length (never less than the header) and
// the decompressed size as capacity. Tokens are still bounds-checked, but only the header's own
// claim limits the input.
std::int64_t DecodeArchiveLz(const void* block, void* destination) {
    const std::uint8_t* header = static_cast<const std::uint8_t*>(block);
    const std::uint32_t decompressed = LoadLe32(header);
    if (destination == nullptr) return decompressed;
    const std::uint32_t compressed = LoadLe32(header + 4);
    const std::size_t length = compressed < kArchiveLzHeaderSize ? kArchiveLzHeaderSize : compressed;
    return DecodeArchiveLzBounded(block, length, destination, decompressed);
}

std::int64_t DecodeArchiveLzBounded(const void* block, std::size_t blockLength, void* destination,
                                    std::size_t capacity) {
    if (block == nullptr || blockLength < kArchiveLzHeaderSize) return -1;
    const std::uint8_t* in = static_cast<const std::uint8_t*>(block);
    const std::uint32_t decompressed = LoadLe32(in);
    if (destination == nullptr) return decompressed;
    const std::uint32_t compressed = LoadLe32(in + 4);
    const std::uint8_t escape = in[8];
    if (decompressed > capacity || compressed > blockLength) return -1;
    // A compressed size below the header's own means an empty token stream.
    const std::size_t end = compressed < kArchiveLzHeaderSize ? kArchiveLzHeaderSize : compressed;

    std::uint8_t* out = static_cast<std::uint8_t*>(destination);
    std::size_t written = 0;
    std::size_t pos = kArchiveLzHeaderSize;
    std::uint32_t previousDistance = 0;
    // Each round takes one token. A byte other than escape is a literal; escape followed by escape
    // is a literal escape byte; escape followed by any other byte is a copy code.
    while (pos < end) {
        const std::uint8_t c = in[pos];
        if (c != escape) {
            if (written >= decompressed) return -1;
            out[written++] = c;
            pos += 1;
            continue;
        }
        if (pos + 1 >= end) return -1;
        const std::uint8_t codeByte = in[pos + 1];
        if (codeByte == escape) {
            if (written >= decompressed) return -1;
            out[written++] = escape;
            pos += 2;
            continue;
        }
        // Codes skip the escape value. With escape 0xF0, byte 0xF5 stands for code 0xF4, so codes
        // span 0 to 254.
        const std::uint32_t code = codeByte > escape ? codeByte - 1u : codeByte;
        std::size_t p = pos + 2;
        // Bits 3 to 7 give the low 5 length bits, and bit 2 adds a byte for bits 5 to 12. The
        // longest copy is 31 + 255 * 32 + 4 = 8195 bytes.
        std::uint32_t length = code >> 3;
        if (code & 4u) {
            if (p >= end) return -1;
            length |= static_cast<std::uint32_t>(in[p]) << 5;
            p += 1;
        }
        length += kArchiveLzMinLength;
        std::uint32_t field = 0;
        // The low two bits choose a distance field of 1, 2 or 3 little-endian bytes. The value 3
        // reads no bytes and takes the field from previousDistance.
        switch (code & 3u) {
        case 0:
            if (end - p < 1) return -1;
            field = in[p];
            p += 1;
            break;
        case 1:
            if (end - p < 2) return -1;
            field = LoadLe16(in + p);
            p += 2;
            break;
        case 2:
            if (end - p < 3) return -1;
            field = static_cast<std::uint32_t>(in[p]) | (static_cast<std::uint32_t>(in[p + 1]) << 8) |
                    (static_cast<std::uint32_t>(in[p + 2]) << 16);
            p += 3;
            break;
        default:
            field = previousDistance;
            break;
        }
        const std::uint64_t distance = static_cast<std::uint64_t>(field) + 1;
        // written never exceeds decompressed, so decompressed - written cannot wrap.
        if (distance > written || length > decompressed - written) return -1;
        previousDistance = static_cast<std::uint32_t>(distance);
        // Overlapping copies repeat the last distance bytes; each round doubles the span copied from.
        std::size_t span = static_cast<std::size_t>(distance);
        std::size_t left = length;
        while (left > 0) {
            const std::size_t n = left < span ? left : span;
            CopyBytes(out + written, out + written - span, n);
            written += n;
            left -= n;
            span *= 2;
        }
        pos = p;
    }
    // A stream that ends short of the declared size is refused.
    return written == decompressed ? static_cast<std::int64_t>(decompressed) : -1;
}
