// Stage frames (world update plus drawing into the frame target, presenting included), headless.
// The stand-in data set is found or generated as bench/support/bench_data.h describes.
#include <benchmark/benchmark.h>

#include <climits>

#include "bench/support/bench_data.h"
#include "bench/support/worst_case_world.h"
#include "game/effects.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/random_numbers.h"
#include "game/scene_loop.h"
#include "game/stage_scene.h"
#include "game/world_snapshot.h"
#include "platform/media/kit_test.h"
#include "tests/support/key_codes.h"

namespace {

// Stage 1 entered with its opening story run through, as a new game reaches it. The party is kept
// alive (KeepPartyAlive) so that the load stays that of play, not of the continue menu.

void EnterStageOne() {
    ResetGameState(1);
    gStage.difficulty = 2;
    gStage.stage = 1;
    KitTestSetKey(kTestKeyX, true);
    EnterStage();
    KitTestReleaseAllKeys();
}

constexpr int kWalkFrames = 120;

WorldSnapshot gStart;

// Every iteration plays the same two seconds from the stage's start: the player walks right, then
// left, holding Z, which gives a stream of shots and muzzle flashes while the enemies near the start
// act and shoot back. The figure is the time per frame.
void BM_StageFrame(benchmark::State& state) {
    if (!StartHeadlessGame()) {
        state.SkipWithError("no headless kit or data set");
        return;
    }
    EnterStageOne();
    SaveWorld(&gStart);
    RunStageFrame(); // builds the wall grid outside the timed part
    for (auto _ : state) {
        state.PauseTiming();
        RestoreWorld(gStart);
        SeedRandomNumbers(1);
        KitTestReleaseAllKeys();
        state.ResumeTiming();
        KitTestSetKey(kTestKeyZ, true);
        for (int frame = 0; frame < kWalkFrames; ++frame) {
            const bool right = frame < kWalkFrames / 2;
            KitTestSetKey(kTestKeyRight, right);
            KitTestSetKey(kTestKeyLeft, !right);
            KeepPartyAlive();
            if (RunStageFrame() != 0 || gStage.leaveFlag != 0) {
                state.SkipWithError("the stage ended");
                return;
            }
        }
    }
    KitTestReleaseAllKeys();
    state.counters["frame"] = benchmark::Counter(kWalkFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.counters["shots"] = gGame.shots.count;
    state.counters["effects"] = gGame.effects.count;
    state.counters["enemies"] = gGame.enemies.count;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

// Fills the shot pool with resting shots around the camera, clear of the walls and the set-up's objects.
void TopUpShots() {
    for (int i = gGame.shots.count; i < kShotSlots; ++i) {
        const int slot = FindFreeSlot(kShotPoolNo);
        if (slot < 0) return;
        AddPlayerShot({1, 1, CameraX - 300 + (slot % 20) * 30, CameraY - 200 + (slot / 20) * 40, 1001, 10,
                       0.0, slot * 7, slot * 7, 0, 32, 4});
    }
}

// The shot, effect and wall pools full: every shot is tested against the walls in the collision pass,
// and 500 blended effects are drawn. Every iteration starts from the same world.
void BM_StageFrameShotsEffectsWallsFull(benchmark::State& state) {
    if (!StartHeadlessGame()) {
        state.SkipWithError("no headless kit or data set");
        return;
    }
    EnterStageOne();
    for (int i = gGame.walls.count; i < kWallSlots; ++i)
        AddWall(64.0 + 32.0 * (i % 200), 7000.0 + 32.0 * (i / 200), 32.0, 32.0, 1, 3901);
    for (int i = 0; i < kEffectSlots; ++i)
        SpawnEffectKind(i % 2 == 0 ? 10 : 11, static_cast<float>(CameraX - 320 + (i % 25) * 26),
                        static_cast<float>(CameraY - 240 + (i / 25) * 24));
    for (int i = 0; i < kEffectSlots; ++i) gGame.effects.ticksPerImage[i] = INT_MAX; // they stay
    TopUpShots();
    KeepPartyAlive();
    SaveWorld(&gStart);
    RunStageFrame(); // builds the wall grid outside the timed part
    for (auto _ : state) {
        state.PauseTiming();
        RestoreWorld(gStart);
        SeedRandomNumbers(1);
        state.ResumeTiming();
        if (RunStageFrame() != 0 || gStage.leaveFlag != 0) {
            state.SkipWithError("the stage ended");
            break;
        }
    }
    state.counters["shots"] = gGame.shots.count;
    state.counters["effects"] = gGame.effects.count;
    state.counters["walls"] = gGame.walls.count;
}
BENCHMARK(BM_StageFrameShotsEffectsWallsFull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
