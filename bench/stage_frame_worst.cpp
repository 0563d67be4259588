// The heaviest stage frame the pools allow, headless: 200 shots, 1,000 enemies, 2,000 enemy bullets,
// 500 effects and 1,000 walls, all in use, updated and drawn; every iteration starts from the same
// filled world, restored outside the timed part.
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

namespace {

// The filled world after one untimed frame (which also builds the wall grid), kept to start every
// iteration from: the pools stay full and the minions stand where they stood, however many
// iterations run.
bool PrepareWorstCase(benchmark::State& state, WorldSnapshot* start) {
    if (!StartHeadlessGame()) {
        state.SkipWithError("no headless kit or data set");
        return false;
    }
    FillEveryPool();
    KeepPartyAlive();
    SaveWorld(start);
    RunStageFrame();
    RestoreWorld(*start);
    SeedRandomNumbers(1);
    if (gGame.shots.count != kShotSlots || gGame.enemies.count != kEnemySlots ||
        gGame.enemyBullets.count != kEnemyBulletSlots || gGame.effects.count != kEffectSlots ||
        gGame.walls.count != kWallSlots) {
        state.SkipWithError("the pools could not be filled");
        return false;
    }
    return true;
}

void StartIteration(benchmark::State& state, const WorldSnapshot& start) {
    state.PauseTiming();
    RestoreWorld(start);
    SeedRandomNumbers(1);
    state.ResumeTiming();
}

void CountPools(benchmark::State& state) {
    state.counters["shots"] = gGame.shots.count;
    state.counters["enemies"] = gGame.enemies.count;
    state.counters["bullets"] = gGame.enemyBullets.count;
    state.counters["effects"] = gGame.effects.count;
    state.counters["walls"] = gGame.walls.count;
}

WorldSnapshot gStart;

void BM_StageFrameWorstCase(benchmark::State& state) {
    if (!PrepareWorstCase(state, &gStart)) return;
    for (auto _ : state) {
        StartIteration(state, gStart);
        if (RunStageFrame() != 0 || gStage.leaveFlag != 0) {
            state.SkipWithError("the stage ended");
            break;
        }
    }
    CountPools(state);
}
BENCHMARK(BM_StageFrameWorstCase)->Unit(benchmark::kMillisecond);

// The two halves of that frame on their own: the world update, and the drawing into the frame target.
void BM_StageWorldUpdateWorstCase(benchmark::State& state) {
    if (!PrepareWorstCase(state, &gStart)) return;
    for (auto _ : state) {
        StartIteration(state, gStart);
        UpdateStageWorld();
    }
    CountPools(state);
}
BENCHMARK(BM_StageWorldUpdateWorstCase)->Unit(benchmark::kMillisecond);

void BM_StageDrawWorstCase(benchmark::State& state) {
    if (!PrepareWorstCase(state, &gStart)) return;
    for (auto _ : state) {
        StartIteration(state, gStart);
        DrawStageFrame();
    }
    CountPools(state);
}
BENCHMARK(BM_StageDrawWorstCase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
