// The heaviest stage frame the pools allow, drawn and presented through a real window: the frame buffer
// uploaded as a streaming texture, or copied into the window surface. Runs only where a display is
// present (DISPLAY or WAYLAND_DISPLAY set), e.g. under Xvfb, whose GL is software; skips otherwise.
// CPU time is the whole process's, so a software GL's own threads count too. Pacing sleeps are not CPU.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "bench/support/bench_data.h"
#include "bench/support/worst_case_world.h"
#include "game/effects.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_scene.h"
#include "platform/media/kit_test.h"

namespace {

bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

int g_windowWay = -1; // -1: no windowed game running, else the presenting way in use

void StopWindowedGame() {
    if (g_windowWay != -1) ShutDownGame();
    g_windowWay = -1;
}

// The game started in a window presenting the chosen way; a different way restarts it.
bool StartWindowedGame(bool windowSurface) {
    if (g_windowWay == static_cast<int>(windowSurface)) return true;
    StopWindowedGame();
    if (!EnterBenchDataFolder()) return false;
    unsetenv("SDL_VIDEODRIVER");
    KitTestUseHeadless(false);
    KitTestChoosePresenter(windowSurface ? 2 : 1);
    if (StartUpGame() != 0) return false;
    g_windowWay = static_cast<int>(windowSurface);
    return true;
}

// The windowed game for a benchmark whose Arg is the way (0 texture, 1 window surface); false, with the
// benchmark skipped, without a display or a window.
bool StartWindowedGameFor(benchmark::State& state) {
    if (!DisplayPresent()) {
        state.SkipWithError("no display");
        return false;
    }
    if (!StartWindowedGame(state.range(0) != 0)) {
        state.SkipWithError("no window or data set");
        return false;
    }
    return true;
}

// Arg 0: streaming texture through SDL's renderer; 1: the window surface.
void BM_WindowFrameWorstCase(benchmark::State& state) {
    if (!StartWindowedGameFor(state)) return;
    FillEveryPool();
    for (auto _ : state) {
        KeepPartyAlive();
        if (RunStageFrame() != 0 || gStage.leaveFlag != 0) {
            state.SkipWithError("the stage ended");
            break;
        }
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowFrameWorstCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The drawing half of that frame and its presentation, the world standing still: what the window back
// end costs, apart from the game's update.
void BM_WindowDrawWorstCase(benchmark::State& state) {
    if (!StartWindowedGameFor(state)) return;
    FillEveryPool();
    for (auto _ : state) {
        DrawStageFrame();
        PresentFrameTarget();
    }
}
BENCHMARK(BM_WindowDrawWorstCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The present alone: an empty frame uploaded and shown.
void BM_WindowPresent(benchmark::State& state) {
    if (!StartWindowedGameFor(state)) return;
    for (auto _ : state) PresentFrameTarget();
}
BENCHMARK(BM_WindowPresent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From the game's start-up in a window to its first presented title frame.
void BM_WindowStartUpToTitleFrame(benchmark::State& state) {
    if (!DisplayPresent()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        StopWindowedGame();
        state.ResumeTiming();
        if (!StartWindowedGame(state.range(0) != 0)) {
            state.SkipWithError("no window or data set");
            break;
        }
        KitTestEndPumpAfter(1);
        RunSceneLoop();
        state.PauseTiming();
        KitTestEndPumpAfter(0);
        StopWindowedGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowStartUpToTitleFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

// Without a display there is no window to measure: say so (ctest shows the entry as skipped) rather than
// report every case as an error.
int main(int argc, char** argv) {
    if (!DisplayPresent()) {
        std::printf("no display: the window benchmarks are skipped\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
