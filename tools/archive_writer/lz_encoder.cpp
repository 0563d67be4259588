// Greedy LZ77 with hash chains. Long uniform runs (the green backgrounds of sprite sheets) become
// chains of maximum-length copies at distance 1, which is where most of the shrinking comes from.
#include "tools/archive_writer/lz_encoder.h"

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_lz.h"

#include <array>

namespace {

constexpr int kHashBits = 16;
constexpr int kMaxChain = 48;

std::uint32_t Hash4(const std::uint8_t* p) {
    // The top kHashBits bits of the product pick one of 65536 buckets for the next four bytes.
    return (LoadLe32(p) * 2654435761u) >> (32 - kHashBits);
}

std::size_t MatchLength(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t from) {
    // The copy may run into bytes it is itself producing (from+n can reach at), which is how a
    // uniform run matches at distance 1.
    std::size_t limit = size - at;
    if (limit > kArchiveLzMaxLength) limit = kArchiveLzMaxLength;
    std::size_t n = 0;
    while (n < limit && data[from + n] == data[at + n]) ++n;
    return n;
}

class BlockWriter {
  public:
    explicit BlockWriter(std::uint8_t escape) : escape_(escape) {
        // The block starts with a header whose first 8 bytes Finish fills; byte 8 holds the escape
        // value.
        out_.resize(kArchiveLzHeaderSize);
        out_[8] = escape;
    }

    void Literal(std::uint8_t b) {
        out_.push_back(b);
        // An escape byte in the data is written twice, so the reader can tell it apart from the
        // start of a copy.
        if (b == escape_) out_.push_back(b);
    }

    // Bytes a copy token costs; the extra length byte and the distance form decide it.
    std::size_t CopyCost(std::size_t length, std::size_t distance) const {
        return 2 + (length - kArchiveLzMinLength >= 32 ? 1 : 0) +
               DistanceBytes(distance, Form(length, distance));
    }

    void Copy(std::size_t length, std::size_t distance) {
        const std::uint32_t lengthField = static_cast<std::uint32_t>(length - kArchiveLzMinLength);
        const std::uint32_t form = Form(length, distance);
        std::uint32_t code = ((lengthField & 31u) << 3) | form;
        if (lengthField >= 32) code |= 4u;
        out_.push_back(escape_);
        // The code byte is moved up by one when it is at or above the escape value, so it never
        // equals the escape; the escape followed by the escape stays reserved for a literal.
        out_.push_back(static_cast<std::uint8_t>(code >= escape_ ? code + 1 : code));
        // Length bits above the low five go in an extra byte, flagged by bit 2 of the code.
        if (lengthField >= 32) out_.push_back(static_cast<std::uint8_t>(lengthField >> 5));
        const std::uint32_t field = static_cast<std::uint32_t>(distance - 1);
        // Distance minus one, little-endian, in one byte (up to 256), two bytes (up to 65536) or
        // three bytes.
        for (std::size_t i = 0; i < DistanceBytes(distance, form); ++i)
            out_.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
        previousDistance_ = distance;
    }

    std::vector<std::uint8_t> Finish(std::size_t size) {
        // Bytes 0..3 hold the decoded size and bytes 4..7 the whole block size, header included.
        StoreLe32(out_.data(), static_cast<std::uint32_t>(size));
        StoreLe32(out_.data() + 4, static_cast<std::uint32_t>(out_.size()));
        return std::move(out_);
    }

  private:
    // Form 3 repeats one more than the previous distance and needs no distance bytes; it cannot be
    // combined with the extra length byte at the top length bits, where the code would reach 255.
    std::uint32_t Form(std::size_t length, std::size_t distance) const {
        const std::uint32_t lengthField = static_cast<std::uint32_t>(length - kArchiveLzMinLength);
        const bool code255 = lengthField >= 32 && (lengthField & 31u) == 31u;
        if (distance == previousDistance_ + 1 && !code255) return 3;
        if (distance <= 256) return 0;
        if (distance <= 65536) return 1;
        return 2;
    }
    static std::size_t DistanceBytes(std::size_t /*distance*/, std::uint32_t form) {
        return form == 3 ? 0 : form + 1;
    }

    std::uint8_t escape_;
    std::vector<std::uint8_t> out_;
    // Starts at 0, so a first copy at distance 1 already uses form 3 and needs no distance bytes.
    std::size_t previousDistance_ = 0;
};

} // namespace

std::vector<std::uint8_t> EncodeArchiveLz(const std::uint8_t* data, std::size_t size) {
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
    // The rarest byte value becomes the escape, with ties going to the lowest value; empty input
    // keeps 0 and yields only the header.
    std::uint8_t escape = 0;
    for (int b = 1; b < 256; ++b) {
        if (counts[b] < counts[escape]) escape = static_cast<std::uint8_t>(b);
    }

    BlockWriter writer(escape);
    // head holds the newest position for each hash and chain links each position to the previous
    // one in its bucket; -1 ends a chain.
    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> chain(size, -1);
    auto insert = [&](std::size_t at) {
        // Positions with fewer than four bytes left are never hashed, because Hash4 reads four
        // bytes.
        if (at + 4 > size) return;
        const std::uint32_t h = Hash4(data + at);
        chain[at] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };

    std::size_t i = 0;
    while (i < size) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (i + 4 <= size) {
            std::int64_t candidate = head[Hash4(data + i)];
            for (int steps = 0; candidate >= 0 && steps < kMaxChain; ++steps) {
                const std::size_t from = static_cast<std::size_t>(candidate);
                const std::size_t distance = i - from;
                // Chains run from newest to oldest, so once one candidate is too far away every
                // later one is too.
                if (distance > kArchiveLzMaxDistance) break;
                const std::size_t length = MatchLength(data, size, i, from);
                // A match must be strictly longer to win, so of equal lengths the nearer one is
                // kept. Hash collisions only give short or zero lengths.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == kArchiveLzMaxLength) break;
                }
                candidate = chain[from];
            }
        }
        if (bestLength >= kArchiveLzMinLength) {
            std::size_t literalCost = 0;
            for (std::size_t k = 0; k < bestLength; ++k) literalCost += data[i + k] == escape ? 2 : 1;
            // The copy is taken only when it is strictly cheaper. For example, a 4-byte match with
            // no escape bytes, no extra length byte and form 0 costs 3 bytes against 4.
            if (writer.CopyCost(bestLength, bestDistance) < literalCost) {
                writer.Copy(bestLength, bestDistance);
                // Every position the copy covers is hashed, so later matches can start inside it.
                for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
                i += bestLength;
                continue;
            }
        }
        writer.Literal(data[i]);
        insert(i);
        ++i;
    }
    return writer.Finish(size);
}
