// The LZ decoder on arbitrary blocks: it must stay inside the block and the destination, and a block
// that claims success must have produced exactly its declared size.
// Long runs: clang++ -std=c++17 -O1 -g -I. -fsanitize=fuzzer,address,undefined
//   tests/fuzz/lz_decode_fuzz.cpp platform/archive/archive_lz.cpp platform/core/*.cpp -o lz_decode_fuzz
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_lz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kArchiveLzHeaderSize) {
        if (DecodeArchiveLzBounded(data, size, nullptr, 0) != -1) std::abort();
        return 0;
    }
    // The input's own length bounds the block; an exact copy makes reads past it visible to the sanitizer.
    std::vector<std::uint8_t> block(data, data + size);
    const std::uint32_t declared = LoadLe32(block.data());
    if (DecodeArchiveLzBounded(block.data(), block.size(), nullptr, 0) != declared) std::abort();
    const std::size_t capacity = declared < (1u << 16) ? declared : (1u << 16);
    std::vector<std::uint8_t> out(capacity);
    const std::int64_t result = DecodeArchiveLzBounded(block.data(), block.size(), out.data(), out.size());
    if (result != -1 && result != declared) std::abort();
    // Trusting the header's own compressed size gives the same result whenever that size fits the input.
    if (LoadLe32(block.data() + 4) <= size && declared <= (1u << 16)) {
        std::vector<std::uint8_t> again(declared);
        const std::int64_t second = DecodeArchiveLz(block.data(), again.data());
        if (second != result) std::abort();
        if (result > 0 && std::memcmp(again.data(), out.data(), declared) != 0) std::abort();
    }
    return 0;
}
