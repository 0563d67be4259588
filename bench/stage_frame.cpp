// One stage frame (world update plus drawing into the frame target, presenting included), headless.
// The stand-in data set is found or generated as bench/support/bench_data.h describes.
#include <benchmark/benchmark.h>

#include <climits>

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

constexpr int kCodeX = 0x2D;
constexpr int kCodeZ = 0x2C;
constexpr int kCodeLeft = 0xCB;
constexpr int kCodeRight = 0xCD;

// Stage 1 entered with its opening story run through, as a new game reaches it.
// The party is kept alive so that the load stays that of play, not of the continue menu.
void KeepPartyAlive() {
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 100;
}

void EnterStageOne() {
    ResetGameState(1);
    gStage.difficulty = 2;
    gStage.stage = 1;
    KitTestSetKey(kCodeX, true);
    EnterStage();
    KitTestReleaseAllKeys();
}

// The player walks to and fro while holding Z: a stream of shots and muzzle flashes, the enemies near
// the start acting and shooting back.
void BM_StageFrame(benchmark::State& state) {
    if (!StartHeadlessGame()) {
        state.SkipWithError("no headless kit or data set");
        return;
    }
    EnterStageOne();
    KitTestSetKey(kCodeZ, true);
    int frame = 0;
    for (auto _ : state) {
        const bool right = (frame / 90) % 2 == 0;
        KitTestSetKey(kCodeRight, right);
        KitTestSetKey(kCodeLeft, !right);
        ++frame;
        KeepPartyAlive();
        if (RunStageFrame() != 0 || gStage.leaveFlag != 0) EnterStageOne();
    }
    KitTestReleaseAllKeys();
    state.counters["shots"] = gGame.shots.count;
    state.counters["effects"] = gGame.effects.count;
    state.counters["enemies"] = gGame.enemies.count;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

// Fills the shot pool with resting shots around the camera, clear of the walls and the set-up's objects.
void TopUpShots() {
    for (int i = gGame.shots.count; i < kShotSlots; ++i) {
        const int slot = FindFreeSlot(kShotPoolNo);
        if (slot < 0) return;
        AddPlayerShot(1, 1, CameraX - 300 + (slot % 20) * 30, CameraY - 200 + (slot / 20) * 40, 1001, 10, 0.0,
                      slot * 7, slot * 7, 0, 32, 4);
    }
}

// The shot, effect and wall pools full: every shot meets every wall in the collision pass, and 500
// blended effects are drawn.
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
    for (auto _ : state) {
        TopUpShots();
        KeepPartyAlive();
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
