// Throughput of the archive reader's two per-byte stages: LZ decoding of the compressed sprite sheets
// (MB/s of output) and XOR deciphering, beside memcpy of the same bytes in the same run.
// Set QM_BENCH_SHEETS to a folder of BMP sheets (the stand-in Data01) to measure the real data set;
// without it, sheet-like pictures are generated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/archive/archive_key.h"
#include "platform/archive/archive_lz.h"
// The benchmarks link only the reader's libraries; the encoder is compiled in from the writer's source.
#include "tools/archive_writer/lz_encoder.cpp"

namespace {

struct Corpus {
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::uint8_t> plain; // every sheet, one after another
    std::size_t largest = 0;
};

std::vector<std::vector<std::uint8_t>> LoadSheets() {
    std::vector<std::vector<std::uint8_t>> sheets;
    if (const char* folder = std::getenv("QM_BENCH_SHEETS")) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            sheets.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (!sheets.empty()) return sheets;
    for (int s = 0; s < 8; ++s) {
        std::vector<std::uint8_t> sheet(512 * 512 * 3);
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            const std::size_t x = (i / 3) % 512, y = (i / 3) / 512;
            const bool sprite = ((x / 32 + y / 32 + s) % 3 == 0) && (x % 32 > 6) && (x % 32 < 26);
            sheet[i] =
                sprite ? static_cast<std::uint8_t>((x * 3 + y * 5 + s) & 0xFF) : (i % 3 == 1 ? 0xFF : 0x00);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

const Corpus& GetCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        for (const std::vector<std::uint8_t>& sheet : LoadSheets()) {
            c.blocks.push_back(EncodeArchiveLz(sheet.data(), sheet.size()));
            c.plain.insert(c.plain.end(), sheet.begin(), sheet.end());
            if (sheet.size() > c.largest) c.largest = sheet.size();
        }
        return c;
    }();
    return corpus;
}

void BM_LzDecode(benchmark::State& state) {
    const Corpus& corpus = GetCorpus();
    std::vector<std::uint8_t> out(corpus.largest);
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& block : corpus.blocks) {
            benchmark::DoNotOptimize(
                DecodeArchiveLzBounded(block.data(), block.size(), out.data(), out.size()));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(corpus.plain.size()));
}
BENCHMARK(BM_LzDecode)->UseRealTime();

void BM_XorDecipher(benchmark::State& state) {
    std::vector<std::uint8_t> buffer = GetCorpus().plain;
    ArchiveKey key;
    DeriveArchiveKey("quillmarchte", &key);
    for (auto _ : state) {
        XorWithArchiveKey(buffer.data(), buffer.size(), 7, &key);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_XorDecipher)->UseRealTime();

void BM_Memcpy(benchmark::State& state) {
    const std::vector<std::uint8_t>& source = GetCorpus().plain;
    std::vector<std::uint8_t> out(source.size());
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_Memcpy)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
