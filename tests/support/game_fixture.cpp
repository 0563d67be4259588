/*
 * Starts the game headless on a data set made once per process, and plays scripted input into it
 * frame by frame. ScriptKey and ScriptPad add entries to a fixed table and install a frame hook;
 * after each presented frame the hook calls ApplyScript for that frame number and checks any
 * EndWhen condition. PrepareGameHeadless must come first: it records the starting directory, moves
 * into the data folder and resets the game's globals. StopGameHeadless or ReturnToStartDirectory
 * undo it and remove the hook.
 */
#include "tests/support/game_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "game/frame.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/scratch_folder.h"
#include "tools/make_data/make_data.h"

namespace {

struct ScriptEntry {
    // A negative keyCode marks a pad entry that carries `bits`; first and last are an inclusive
    // range of presented frames.
    int keyCode; // -1: pad bits
    int bits;
    int first, last;
};

constexpr int kMaxScriptEntries = 512;
ScriptEntry g_script[kMaxScriptEntries];
int g_scriptCount = 0;
bool (*g_endCondition)() = nullptr;
int g_endMoreFrames = 0;
// Left empty when getcwd fails, so that ReturnToStartDirectory skips the chdir back.
char g_startDir[4096];

// Sets the scripted keys and pad for presented frame n.
void ApplyScript(int n) {
    // A key is down if any of its entries covers n. Keys that no entry names are left as they are.
    // The pad is the OR of the active pad entries, else 0. Example: Z scripted for frames 1-3 and
    // 10-12 is released at frame 5 and held at frame 11.
    bool down[256] = {};
    bool touched[256] = {};
    int pad = 0;
    for (int i = 0; i < g_scriptCount; ++i) {
        const ScriptEntry& e = g_script[i];
        const bool active = n >= e.first && n <= e.last;
        if (e.keyCode < 0) {
            if (active) pad |= e.bits;
        } else {
            touched[e.keyCode] = true;
            down[e.keyCode] = down[e.keyCode] || active;
        }
    }
    for (int k = 0; k < 256; ++k) {
        if (touched[k]) KitTestSetKey(k, down[k]);
    }
    KitTestSetPadBits(pad);
}

void OnFramePresented(int presentedFrames, void*) {
    ApplyScript(presentedFrames);
    // The condition is cleared once it holds, so the end is set only once. Example: it holds at
    // frame 40 with moreFrames 5, so the pump ends after frame 45.
    if (g_endCondition != nullptr && g_endCondition()) {
        g_endCondition = nullptr;
        KitTestEndPumpAfter(presentedFrames + g_endMoreFrames);
    }
}

void AddEntry(const ScriptEntry& entry) {
    if (g_scriptCount >= kMaxScriptEntries) {
        std::fprintf(stderr, "game_fixture: input script full\n");
        std::abort();
    }
    g_script[g_scriptCount++] = entry;
    KitTestSetFrameHook(OnFramePresented, nullptr);
    // Applied at once, so that an entry covering the current frame holds before the next poll.
    ApplyScript(KitTestPresentedFrames());
}

} // namespace

const std::string& TestDataDir() {
    // Made once per test program and removed when it exits.
    static const ScratchFolder folder(ScratchFolder::kAside, "qm-test-data");
    static std::string dir;
    // Only the first call generates data. Any failure aborts the whole program, since no test can
    // run without the data.
    if (dir.empty()) {
        if (folder.path().empty()) {
            std::perror("game_fixture: mkdtemp");
            std::abort();
        }
        dir = folder.path();
        std::string error;
        if (!MakeDataSet(dir.c_str(), &error)) {
            std::fprintf(stderr, "game_fixture: %s\n", error.c_str());
            std::abort();
        }
    }
    return dir;
}

bool PrepareGameHeadless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string& dir = TestDataDir();
    if (getcwd(g_startDir, sizeof g_startDir) == nullptr) g_startDir[0] = '\0';
    if (chdir(dir.c_str()) != 0) return false;

    // What a fresh process would hold at start.
    QuitFlag = 0;
    CurrentScene = 0;
    FrameTarget = 0;
    gMusic = MusicState{0, 0};
    WorldMode = 0;
    for (int& handle : ImageTable) handle = 0;
    for (int& handle : SoundTable) handle = 0;
    ClearInputScript();
    KitTestEndPumpAfter(0);
    KitTestClearSoundLog();

    KitTestUseHeadless(true);
    return true;
}

bool StartGameHeadless() {
    return PrepareGameHeadless() && StartUpGame() == 0;
}

void ReturnToStartDirectory() {
    KitTestSetFrameHook(nullptr, nullptr);
    KitTestEndPumpAfter(0);
    if (g_startDir[0] != '\0' && chdir(g_startDir) != 0) std::perror("game_fixture: chdir back");
}

void StopGameHeadless() {
    ShutDownGame();
    ReturnToStartDirectory();
}

void ScriptKey(int keyCode, int firstFrame, int lastFrame) {
    // Codes outside 0-255 are dropped, because ApplyScript keeps 256 slots per table.
    if (keyCode < 0 || keyCode > 255) return;
    AddEntry(ScriptEntry{keyCode, 0, firstFrame, lastFrame});
}

void ScriptPad(int bits, int firstFrame, int lastFrame) {
    AddEntry(ScriptEntry{-1, bits, firstFrame, lastFrame});
}

void ClearInputScript() {
    g_scriptCount = 0;
    g_endCondition = nullptr;
    KitTestReleaseAllKeys();
}

void EndAfterFrames(int frames) {
    KitTestEndPumpAfter(KitTestPresentedFrames() + frames);
}

void EndWhen(bool (*condition)(), int moreFrames) {
    g_endCondition = condition;
    g_endMoreFrames = moreFrames;
    KitTestSetFrameHook(OnFramePresented, nullptr);
}

int CountNonBlackPixels(const std::vector<std::uint32_t>& rgba) {
    if (rgba.empty()) return -1;
    int count = 0;
    for (std::uint32_t p : rgba) {
        // The low byte is masked off, so a pixel counts as lit when any of its upper three bytes
        // is set.
        if ((p & 0xFFFFFF00u) != 0) ++count;
    }
    return count;
}

int CountNonBlackPixelsIn(const std::vector<std::uint32_t>& rgba, int x0, int y0, int x1, int y1) {
    // This checks only that rows up to y1 exist; for example, y1 = 480 needs 307,200 pixels. x is
    // not checked against 640.
    if (rgba.size() < 640u * static_cast<std::size_t>(y1 > 0 ? y1 : 0)) return -1;
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if ((rgba[y * 640 + x] & 0xFFFFFF00u) != 0) ++lit;
        }
    }
    return lit;
}
