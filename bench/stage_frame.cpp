// One stage frame (world update plus drawing into the frame target, presenting included), headless.
// The stand-in data set is taken from the build folder when it has been generated there, else made
// into a temporary folder with the build's make-data tool.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string BuildFolder() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    std::string dir(exe, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/')); // .../bench
    return dir.substr(0, dir.rfind('/'));
}

// A folder holding Data01, Data02, Data03 and Map, or "" when none can be found or made.
std::string DataFolder() {
    if (const char* given = std::getenv("QM_DATA_DIR")) return given;
    const std::string build = BuildFolder();
    if (IsFolder(build + "/Data01")) return build;
    const std::string tool = build + "/tools/make-data";
    if (access(tool.c_str(), X_OK) != 0) return "";
    static char temp[] = "/tmp/qm_bench_data_XXXXXX";
    if (mkdtemp(temp) == nullptr) return "";
    std::atexit([] { std::system((std::string("rm -rf ") + temp).c_str()); });
    const std::string command = tool + " " + temp + " >/dev/null";
    return std::system(command.c_str()) == 0 ? std::string(temp) : "";
}

bool StartHeadlessGame() {
    static int started = 0; // 1 started, -1 failed
    if (started != 0) return started == 1;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string data = DataFolder();
    if (data.empty() || chdir(data.c_str()) != 0) {
        started = -1;
        return false;
    }
    KitTestUseHeadless(true);
    started = StartUpGame() == 0 ? 1 : -1;
    return started == 1;
}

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
