// What an open costs before any byte is read: a plain file opened through the archive-aware stream
// operations against a plain fopen of the same file, a member whose archive was named in another
// letter case, and the open-time checks of an archive whose name table was built to make them slow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/archive/internal/archive_context.h"
#include "platform/archive/internal/archive_open.h"
#include "platform/archive/archive_settings.h"
#include "platform/archive/internal/archive_table.h"
#include "platform/archive/stream_operations.h"
#include "bench/support/bench_data.h"
#include "tests/support/hostile_name_table.h"
#include "tests/support/scratch_folder.h"
#include "tools/archive_writer/archive_writer.h"

namespace {

// A game-like folder as the current directory: Data/File.bin with no archive beside Data, a packed
// folder Pack.dat, and a few hundred other entries, as a folder that holds saves and logs might.
const std::string& LookupFolder() {
    static const std::string folder = [] {
        const std::string made = MakeScratchFolder("qm_bench_lookup");
        if (made.empty()) return made;
        mkdir((made + "/Data").c_str(), 0755);
        WriteFileBytes(made + "/Data/File.bin", std::vector<std::uint8_t>(4096, 7));
        for (int i = 0; i < 300; ++i) WriteFileBytes(made + "/other" + std::to_string(i) + ".txt", {1});
        ArchiveWriterNode root;
        root.isDirectory = true;
        ArchiveWriterNode member;
        member.name = "M.bin";
        member.data.assign(4096, 9);
        root.children.push_back(member);
        ArchiveWriterOptions options;
        options.compress = false;
        std::vector<std::uint8_t> image;
        std::string error;
        if (BuildArchiveImage(root, options, &image, &error)) WriteFileBytes(made + "/Pack.dat", image);
        // A game's folder has been there for a while. The kit keeps a folder's listing only once the
        // folder's times are two seconds old (what a FAT clock can blur), so wait for that once.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        return made;
    }();
    return folder;
}

bool EnterLookupFolder(benchmark::State& state) {
    if (LookupFolder().empty() || chdir(LookupFolder().c_str()) != 0) {
        state.SkipWithError("no scratch folder");
        return false;
    }
    SetArchiveExtension("dat");
    SetArchiveKeyString(nullptr);
    return true;
}

void PlainFopen(benchmark::State& state) {
    if (!EnterLookupFolder(state)) return;
    for (auto _ : state) {
        std::FILE* file = std::fopen("Data/File.bin", "rb");
        if (file == nullptr) {
            state.SkipWithError("fopen failed");
            return;
        }
        std::fclose(file);
    }
}
BENCHMARK(PlainFopen);

// Opens and closes `path` through the archive-aware set for as long as the benchmark runs.
void OpenAndCloseThroughStreams(benchmark::State& state, const char* path) {
    if (!EnterLookupFolder(state)) return;
    for (auto _ : state) {
        const std::uintptr_t handle = StreamOpen(path, 0, 1, 0);
        if (handle == 0) {
            state.SkipWithError("open failed");
            return;
        }
        StreamClose(handle);
    }
    CollectUnusedArchives();
}

// The same file through the archive-aware set: the lookup finds no archive beside Data.
void StreamOpenPlainFile(benchmark::State& state) {
    OpenAndCloseThroughStreams(state, "Data/File.bin");
}
BENCHMARK(StreamOpenPlainFile);

// Pack.dat named as PACK: its member opens reuse the spelling found on disk.
void StreamOpenMemberOtherCase(benchmark::State& state) {
    OpenAndCloseThroughStreams(state, "PACK/M.BIN");
}
BENCHMARK(StreamOpenMemberOtherCase);

// Opens the archive file `image` as often as the benchmark runs; the label says whether it opened.
void OpenArchiveImage(benchmark::State& state, const char* name, const std::vector<std::uint8_t>& image) {
    const std::string folder = MakeScratchFolder(name);
    const std::string path = folder + "/table.dat";
    WriteFileBytes(path, image);
    int opened = 0;
    for (auto _ : state) {
        ArchiveContext context;
        ClearArchiveContext(&context);
        opened = OpenArchiveStreaming(&context, path.c_str(), nullptr) == 0 ? 1 : 0;
        CloseAndClearArchive(&context);
    }
    state.SetLabel(opened ? "opened" : "refused");
}

constexpr std::size_t kHostileTableSize = std::size_t{16} << 20;

// A 16 MiB table region whose every entry names one record with a long stored name: range(0) bytes
// before its zero. The open is refused or accepted; either way its checks must stay linear in the table.
void OpenHostileNameTable(benchmark::State& state) {
    OpenArchiveImage(
        state, "qm_bench_hostile",
        hostile_archive::NameTableImage(kHostileTableSize, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(OpenHostileNameTable)->Arg(1000)->Arg(65536)->Unit(benchmark::kMillisecond);

// A 16 MiB table region whose every entry names one record of the largest length a name can have,
// against a plain table of the same size in which every entry has a name of its own: each distinct
// record is checked once, so the two cost about the same.
void OpenLongestNameTable(benchmark::State& state) {
    OpenArchiveImage(state, "qm_bench_longest", hostile_archive::LongestNameTableImage(kHostileTableSize));
}
BENCHMARK(OpenLongestNameTable)->Unit(benchmark::kMillisecond);

// A 16 MiB table region whose entries each name a record of their own, all of the largest length and
// overlapping in one run of 0xFF bytes with a zero every 512 KiB: each stored name finds its zero up to
// 262 KB on. It opens, and should cost about what the plain table below does.
void OpenOverlappingNameTable(benchmark::State& state) {
    OpenArchiveImage(state, "qm_bench_overlapping",
                     hostile_archive::OverlappingNameTableImage(kHostileTableSize));
}
BENCHMARK(OpenOverlappingNameTable)->Unit(benchmark::kMillisecond);

void OpenPlainNameTable(benchmark::State& state) {
    OpenArchiveImage(state, "qm_bench_plain_names", hostile_archive::PlainNameTableImage(kHostileTableSize));
}
BENCHMARK(OpenPlainNameTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
