// The start-up: the load of every sheet and sound effect from folders and from archives, the time to the
// first presented title frame, and the peak memory of a scripted minute of play. The stand-in data set is
// found or generated as bench/support/bench_data.h describes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/bench_data.h"
#include "game/frame.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "tests/support/key_codes.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"
#include "tools/archive_writer/archive_writer.h"

namespace {

// A folder holding the data set packed into Data01.dat..Data03.dat and no data folders, so every file is
// read out of an archive; "" when it cannot be made.
std::string ArchiveOnlyFolder() {
    static std::string made;
    static bool tried = false;
    if (tried) return made;
    tried = true;
    char here[4096];
    const std::string data = getcwd(here, sizeof here) != nullptr ? here : ""; // the data folder, entered
    const std::string folder = MakeScratchFolder("qm_bench_archives");
    if (data.empty() || folder.empty()) return "";
    for (const char* name : {"Data01", "Data02", "Data03"}) {
        ArchiveWriterNode root;
        std::vector<std::uint8_t> bytes;
        std::string error;
        ArchiveWriterOptions options;
        options.keyString = ArchiveKeyString();
        if (!LoadFolderTree(data + "/" + name, &root, &error) ||
            !BuildArchiveImage(root, options, &bytes, &error) ||
            !WriteBytesToFile(folder + "/" + name + ".dat", bytes, &error))
            return "";
    }
    made = folder;
    return made;
}

// The kit as the start-up leaves it just before the loads, reading archives or folders.
bool StartKitForLoads(bool archives) {
    SetArchivesEnabled(archives ? 1 : 0);
    SetArchiveFileExtension("dat");
    SetArchiveKey(ArchiveKeyString());
    if (StartKit() != 0) return false;
    SetImageSampling(0);
    FrameTarget = CreateDrawTarget(640, 480, 0);
    SetTransparentColor(0, 255, 0);
    return true;
}

// Arg 0 reads the data folders, 1 the same data packed into archives.
void BM_StartUpLoad(benchmark::State& state) {
    const bool archives = state.range(0) != 0;
    if (!EnterBenchDataFolder()) {
        state.SkipWithError("no data set");
        return;
    }
    char here[4096];
    const std::string dataFolder = getcwd(here, sizeof here) != nullptr ? here : "";
    const std::string folder = archives ? ArchiveOnlyFolder() : dataFolder;
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        state.SkipWithError("no archives");
        return;
    }
    // One untimed load first, so that both ways meet the memory allocator in the same state (building the
    // archives above has already grown its heap).
    if (StartKitForLoads(archives)) {
        LoadImages();
        LoadSoundEffects();
        EndKit();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartKitForLoads(archives)) {
            state.SkipWithError("no headless kit");
            break;
        }
        state.ResumeTiming();
        LoadImages();
        LoadSoundEffects();
        state.PauseTiming();
        int sheets = 0, sounds = 0;
        for (int n = 8001; n <= 8032; ++n) sheets += ImageTable[n] > 0;
        for (const SoundFile& file : kSoundEffectFiles) sounds += SoundTable[file.id] > 0;
        state.counters["sheets"] = sheets;
        state.counters["sounds"] = sounds;
        EndKit();
        state.ResumeTiming();
    }
    if (chdir(dataFolder.c_str()) != 0) state.SkipWithError("cannot go back to the data folder");
}
BENCHMARK(BM_StartUpLoad)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The game's start-up for one iteration; false, with the benchmark skipped, when it fails.
bool StartUpGameFor(benchmark::State& state) {
    if (StartUpGame() == 0) return true;
    state.SkipWithError("no headless kit");
    return false;
}

// From the game's start-up to its first presented title frame, headless, the loads included.
void BM_StartUpToTitleFrame(benchmark::State& state) {
    if (!EnterBenchDataFolder()) {
        state.SkipWithError("no data set");
        return;
    }
    for (auto _ : state) {
        if (!StartUpGameFor(state)) break;
        KitTestEndPumpAfter(1);
        RunSceneLoop();
        state.PauseTiming();
        KitTestEndPumpAfter(0);
        ShutDownGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTitleFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A minute of play at 60 frames a second: the title passed, then the party walks, turns and shoots.
// Reports the process's peak resident memory.
int g_stageFrames = 0; // frames presented while the stage scene ran

void ScriptedPlayer(int frame, void*) {
    if (CurrentScene == kSceneStage) ++g_stageFrames;
    KitTestReleaseAllKeys();
    if (frame < 600) {
        KitTestSetKey(kTestKeyZ, frame % 20 < 2); // through the title, the difficulty and any story pages
        return;
    }
    static const int kWalk[] = {kTestKeyRight, kTestKeyDown, kTestKeyLeft, kTestKeyUp};
    KitTestSetKey(kWalk[(frame / 90) % 4], true);
    KitTestSetKey(kTestKeyZ, frame % 8 < 4);
}

void BM_MinuteOfPlayPeakMemory(benchmark::State& state) {
    if (!EnterBenchDataFolder()) {
        state.SkipWithError("no data set");
        return;
    }
    for (auto _ : state) {
        if (!StartUpGameFor(state)) break;
        KitTestSetFrameHook(ScriptedPlayer, nullptr);
        KitTestEndPumpAfter(60 * 60);
        RunSceneLoop();
        KitTestSetFrameHook(nullptr, nullptr);
        KitTestEndPumpAfter(0);
        KitTestReleaseAllKeys();
        ShutDownGame();
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["stage_frames"] = g_stageFrames;
}
BENCHMARK(BM_MinuteOfPlayPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
