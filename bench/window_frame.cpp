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
#include "game/effects.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_scene.h"
#include "platform/kit_test.h"

namespace {

// The same full pools as the headless worst-case stage frame benchmark.
// Stage 2 (no opening story), its own objects replaced by full pools around the camera.
void FillEveryPool() {
    ResetGameState(1);
    gStage.difficulty = 3;
    gStage.stage = 2;
    EnterStage();
    KitTestReleaseAllKeys();
    ResetGameState(2);
    const double cx = CameraX;
    const double cy = CameraY;
    gGame.player.x = cx;
    gGame.player.y = cy;

    // Walls far below the view: every shot, bullet and walking minion scans them all without meeting one.
    for (int i = 0; i < kWallSlots; ++i)
        AddWall(cx - 3200.0 + 32.0 * (i % 200), cy + 1000.0 + 32.0 * (i / 200), 32.0, 32.0, 1 + i % 2, 3901);

    // Minions on a 40 x 25 grid filling the activity window: every one of them acts, walks, blocks
    // the others and is drawn. They are too tough to fall, so the pool stays full.
    for (int i = 0; i < kEnemySlots; ++i) {
        const double x = cx - 390.0 + 20.0 * (i % 40);
        const double y = cy - 240.0 + 20.0 * (i / 40);
        AddEnemy({1, INT_MAX, 90, i % 2 == 0 ? 2041 : 2021, 0, 0, 3, 0, 32, 48, 1, 0, 1.2, x, y, 8.0, 8.0,
                  0.0, 0.0});
    }
    for (int i = 0; i < kEnemySlots; ++i) gGame.enemies.stateTimer[i] = i % 180; // firing spread out

    // Resting bullets on a grid that leaves the player's box free.
    for (int i = 0; i < kEnemyBulletSlots; ++i) {
        const double x = cx - 300.0 + 12.0 * (i % 50);
        double y = cy - 200.0 + 10.0 * (i / 50);
        if (y > cy - 12.0 && y < cy + 12.0) y += 30.0;
        AddEnemyBullet({15, i % 2 == 0 ? 1011 : 1012, 0, 0.0, x, y, 3.0, 3.0, 32.0, 32.0});
    }

    // Resting piercing shots: each of them meets the minions under it every frame and survives.
    for (int i = 0; i < kShotSlots; ++i)
        AddPlayerShot(
            {1, 1, cx - 300.0 + 30.0 * (i % 20), cy - 200.0 + 40.0 * (i / 20), 1001, 1, 0.0, 0, 0, 1, 32, 4});

    // Effects that do not age out while the benchmark runs.
    for (int i = 0; i < kEffectSlots; ++i)
        SpawnEffectKind(i % 3, static_cast<float>(cx - 320.0 + (i % 25) * 26.0),
                        static_cast<float>(cy - 240.0 + (i / 25) * 24.0));
    for (int i = 0; i < kEffectSlots; ++i) gGame.effects.ticksPerImage[i] = 1000000;
}

void KeepPartyAlive() {
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 100;
}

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
