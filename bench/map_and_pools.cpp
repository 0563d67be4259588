// Stage entry costs that scale with data: reading a complete map file and building its walls and their
// grid, the set-up of the largest stage, and a pool's create-and-remove cycle when it is nearly full.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_data.h"
#include "game/contact_grid.h"
#include "game/enemy_setups.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "tests/support/scratch_folder.h"

namespace {

// A scratch directory (removed at exit) holding complete map files whose wall layers fill the wall
// pool.
void PrepareMapFile() {
    static bool ready = false;
    if (ready) return;
    const std::string scratch = MakeScratchFolder("map_bench");
    if (scratch.empty() || chdir(scratch.c_str()) != 0) std::abort();
    if (mkdir("Map", 0755) != 0) std::abort();
    std::vector<unsigned char> bytes(kMapFileBytes, 0);
    for (int cell = 0; cell < kMapCells * kMapCells; ++cell) {
        bytes[kMapTilesOffset + 4 * cell] = static_cast<unsigned char>(1 + cell % 384);
        bytes[kMapSolidWallsOffset + 4 * cell] = cell % 53 == 0 ? 1 : 0;
        bytes[kMapNoEntryWallsOffset + 4 * cell] = cell % 71 == 0 ? 4 : 0;
    }
    for (int n = 2; n <= 8; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Map/MapData_00%d.dat", n);
        if (!WriteFileBytes(name, bytes)) std::abort();
    }
    ready = true;
}

void BM_LoadMapAndBuildWalls(benchmark::State& state) {
    PrepareMapFile();
    for (auto _ : state) {
        ResetGameState(2);
        LoadMapFile(2);
        BuildWallsFromMap();
        // The first contact query builds the wall grid, the stage's last step before play.
        benchmark::DoNotOptimize(WallCandidates(0.0, 0.0, 0.0, 0.0).count);
    }
}
BENCHMARK(BM_LoadMapAndBuildWalls)->Unit(benchmark::kMillisecond);

void BM_SetUpLargestStage(benchmark::State& state) {
    PrepareMapFile();
    gStage.difficulty = 3;
    gStage.stage = 3;
    for (auto _ : state) {
        ResetGameState(2);
        SetUpStage(3);
        benchmark::DoNotOptimize(gGame.enemies.count);
    }
}
BENCHMARK(BM_SetUpLargestStage)->Unit(benchmark::kMillisecond);

// One bullet fired into the lowest free slot and one removed near the top, with the pool almost full.
void BM_BulletCreateRemoveNearlyFull(benchmark::State& state) {
    ResetGameState(2);
    for (int i = 0; i < kEnemyBulletSlots - 1; ++i)
        AddEnemyBullet({10, 1110, 0, 2.0, double(i), double(i), 4, 4, 16, 16});
    for (auto _ : state) {
        AddEnemyBullet({10, 1110, 0, 2.0, 0.0, 0.0, 4, 4, 16, 16});
        RemoveFromPool(kEnemyBulletPoolNo, kEnemyBulletSlots - 1);
        benchmark::DoNotOptimize(gGame.enemyBullets.highWater);
    }
}
BENCHMARK(BM_BulletCreateRemoveNearlyFull);

} // namespace

BENCHMARK_MAIN();
