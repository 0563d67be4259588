// The start-up load of every sheet and sound effect, and one headless frame of the kit under a heavy
// drawing load. The stand-in data set is found or generated as bench/support/bench_data.h describes.
#include <benchmark/benchmark.h>

#include "bench/support/bench_data.h"
#include "game/frame.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/kit_draw.h"
#include "platform/kit_test.h"
#include "platform/kit_text.h"
#include "platform/kit_window.h"

namespace {

// The kit as the start-up leaves it just before the loads.
bool StartKitForLoads() {
    if (StartKit() != 0) return false;
    SetImageSampling(0);
    FrameTarget = CreateDrawTarget(640, 480, 0);
    SetTransparentColor(0, 255, 0);
    return true;
}

void BM_StartUpLoad(benchmark::State& state) {
    if (!EnterBenchDataFolder()) {
        state.SkipWithError("no data set");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartKitForLoads()) {
            state.SkipWithError("no headless kit");
            return;
        }
        state.ResumeTiming();
        LoadImages();
        LoadSoundEffects();
        state.PauseTiming();
        EndKit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMillisecond);

// One frame: clear, 2,000 colour-keyed 32 x 32 sprites, 300 additive 96 x 96 sprites, 20 lines of text,
// the copy to the back buffer and the present.
void BM_HeadlessFrame(benchmark::State& state) {
    if (!EnterBenchDataFolder() || !StartKitForLoads()) {
        state.SkipWithError("no headless kit or data set");
        return;
    }
    LoadImages();
    const int sprite = ImageTable[1011]; // an enemy bullet: 32 x 32 with transparent corners
    const int glow = ImageTable[1104];   // an explosion frame: 96 x 96
    const int white = MakeColor(255, 255, 255);
    SetUpFont(16, 0, 2);
    int frame = 0;
    for (auto _ : state) {
        BeginFrame();
        for (int i = 0; i < 2000; ++i) DrawImage((i * 37 + frame) % 620, (i * 53) % 460, sprite, 1);
        SetBlendMode(2, 200);
        for (int i = 0; i < 300; ++i) DrawImage((i * 71 + frame) % 560, (i * 29) % 400, glow, 1);
        SetBlendMode(0, 255);
        for (int line = 0; line < 20; ++line)
            DrawTextAt(10, 10 + 22 * line, "SCORE 0012345  STAGE 3  TIME 120", white, 0);
        PresentFrameTarget();
        ++frame;
    }
    EndKit();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
