// The kit's lifetime, the message pump and presenting: headless, and windowed on SDL's dummy drivers.
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/kit_names.h"
#include "platform/core/kit_core.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_input.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/key_codes.h"
#include "tests/support/headless_kit.h"
#include "tests/support/media_fixtures.h"

namespace {

using KitPump = HeadlessKit;

// The game's frame loop: pump, draw, present, pump again.
int RunFrames() {
    // The loop ends when PumpMessages returns -1, or after 1000 frames so a pump that never ends
    // cannot hang the test. The second pump inside the loop follows the game's order and does not
    // add a frame.
    int frames = 0;
    while (PumpMessages() == 0 && frames < 1000) {
        PresentFrame();
        PumpMessages();
        ++frames;
    }
    return frames;
}

// KitTestEndPumpAfter(5) makes the headless pump end after five presents. RunFrames counts 5, the
// kit counts 5 presents, and a later pump still returns -1.
TEST_F(KitPump, EndsAfterTheAskedNumberOfFrames) {
    KitTestEndPumpAfter(5);
    EXPECT_EQ(RunFrames(), 5);
    EXPECT_EQ(KitTestPresentedFrames(), 5);
    EXPECT_EQ(PumpMessages(), -1); // stays closed, as a closed window does
}

// Collects, through the hook's user pointer, the presented-frame count passed to each hook call.
struct HookLog {
    std::vector<int> counts;
};

// The hook runs after each present and before IsKeyDown is read in the same pass. Frame 1 releases
// Z, frame 2 holds it and frame 3 releases it again, giving {0, 1, 0}. The captureless lambda
// reaches the log only through the user pointer.
TEST_F(KitPump, FrameHookSeesEveryFrameAndCanScriptInput) {
    HookLog log;
    KitTestSetFrameHook(
        [](int presented, void* user) {
            static_cast<HookLog*>(user)->counts.push_back(presented);
            KitTestSetKey(kTestKeyZ, presented == 2);
        },
        &log);
    KitTestEndPumpAfter(3);
    std::vector<int> zHeld;
    while (PumpMessages() == 0) {
        PresentFrame();
        zHeld.push_back(IsKeyDown(kTestKeyZ));
    }
    EXPECT_EQ(log.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(zHeld, (std::vector<int>{0, 1, 0}));
}

// The headless pump keeps running with run-while-inactive off. The setting is put back to 1
// because it outlives the test.
TEST_F(KitPump, HeadlessIgnoresTheInactiveSetting) {
    SetRunWhileInactive(0);
    KitTestEndPumpAfter(2);
    EXPECT_EQ(RunFrames(), 2);
    SetRunWhileInactive(1);
}

// Before any present the capture is empty. After presenting the untouched target, each of the 640
// × 480 pixels reads 0x000000FF.
TEST_F(KitPump, CapturedFrameIsThePresentedOne) {
    EXPECT_TRUE(KitTestCaptureFrame().empty()) << "nothing presented yet: no frame, not a black one";
    PresentFrame();
    const std::vector<std::uint32_t> frame = KitTestCaptureFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    for (std::uint32_t pixel : frame) ASSERT_EQ(pixel, 0x000000FFu);
}

// Without StartKit each call refuses with -1 instead of acting, and EndKit does too.
TEST(KitLifetime, NothingRunsBeforeStartOrAfterEnd) {
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(ClearDrawTarget(), -1);
    EXPECT_EQ(EndKit(), -1);
}

// Before the kit starts these calls return 0 and only keep the value. Run-while-inactive ends at 1
// so later starts have it on.
TEST(KitLifetime, SettingsBeforeStartOnlyRecord) {
    EXPECT_EQ(SetWindowTitle("\x51\x75\x69\x6C\x6C"), 0);
    EXPECT_EQ(ChangeWindowMode(1), 0);
    EXPECT_EQ(SetWindowIconResource(101), 0);
    EXPECT_EQ(SetRunWhileInactive(0), 0);
    EXPECT_EQ(SetImageSampling(0), 0);
    EXPECT_EQ(SetRunWhileInactive(1), 0);
}

// The directory is changed after StartKit, and EndKit must return to the one that was current at
// start.
TEST(KitLifetime, EndPutsBackTheDirectoryTheKitStartedIn) {
    ScratchFolder folder;
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    KitTestUseHeadless(true);
    ASSERT_EQ(StartKit(), 0);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    EndKit();
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
}

// Three full start and end rounds run in one process. In each round a draw target can be made and
// the pump runs, so ending leaves nothing that blocks the next start.
TEST(KitLifetime, StartsAgainAfterEnd) {
    KitTestUseHeadless(true);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(StartKit(), 0);
        const int target = CreateDrawTarget(640, 480, 0);
        EXPECT_GT(target, 0);
        EXPECT_EQ(PumpMessages(), 0);
        EXPECT_EQ(EndKit(), 0);
    }
}

// Reads a whole text file. A missing file gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// This runs inside a scratch folder. With logging off, nothing creates Log.txt. With logging on,
// the log is written to the folder the kit started in, even after the directory changes. Logging
// is then switched off and the directory restored for later tests.
TEST(KitLifetime, LogFileGoesToTheStartDirectoryOnlyWhenOn) {
    ScratchFolder folder;
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    KitTestUseHeadless(true);

    SetLogFileEnabled(0);
    ASSERT_EQ(StartKit(), 0);
    WriteKitLog("quiet\n");
    EndKit();
    EXPECT_EQ(access((folder.path() + "/Log.txt").c_str(), F_OK), -1);

    SetLogFileEnabled(1);
    ASSERT_EQ(StartKit(), 0);
    ASSERT_EQ(chdir("/"), 0); // the log stays where the kit started
    WriteKitLog("heard\n");
    EndKit();
    SetLogFileEnabled(0);
    EXPECT_EQ(ReadAll(folder.path() + "/Log.txt"), "heard\n");
    ASSERT_EQ(chdir(before), 0);
}

// A display that cannot be opened, and none at all (SDL would then fall back on its own to a driver
// that shows nothing): one line each, and the kit does not start.
TEST(KitLifetime, MissingDisplayFailsWithOneLine) {
    // The display variables are saved first because the second case unsets them. After each
    // StartKit they are put back, along with the dummy video driver and headless mode, so later
    // tests run as before.
    const char* savedDisplay = std::getenv("DISPLAY");
    const std::string display = savedDisplay != nullptr ? savedDisplay : "";
    const char* savedWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string wayland = savedWayland != nullptr ? savedWayland : "";
    struct Case {
        const char* name;
        const char* driver; // SDL_VIDEODRIVER, or null for none
    } const cases[] = {{"a driver that cannot start", "no-such-display"}, {"no display at all", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.driver != nullptr) {
            setenv("SDL_VIDEODRIVER", c.driver, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        KitTestUseHeadless(false);
        HandGameNamesToKit();
        testing::internal::CaptureStderr();
        EXPECT_EQ(StartKit(), -1);
        const std::string printed = testing::internal::GetCapturedStderr();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
        KitTestUseHeadless(true);
        // The kit's own one line; a system library probing for a display may add its own complaint.
        std::istringstream lines(printed);
        std::vector<std::string> ours;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("quillmarch: ", 0) == 0) ours.push_back(line);
        ASSERT_EQ(ours.size(), 1u) << printed;
        EXPECT_EQ(ours[0].rfind("quillmarch: cannot open a display: ", 0), 0u) << printed;
        // A failed start leaves the kit not running, so the pump refuses with -1.
        EXPECT_EQ(PumpMessages(), -1);
    }
}

// The windowed kit on SDL's dummy video and audio drivers: a real window, presenting and pacing.
class KitWindowed : public ::testing::Test {
  protected:
    // The dummy drivers are selected through the environment before StartKit. The title is handed
    // over in code page 932 before start, so the window is created with it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        KitTestUseHeadless(false);
        SetWindowTitle(
            "\x51\x75\x69\x6C\x6C\x6D\x61\x72\x63\x68\x82\x50\x81\x49\x20\x56\x65\x72\x31\x2E\x30");
        ASSERT_EQ(StartKit(), 0);
        // The window is found by trying SDL window IDs 1 to 63 until one exists.
        for (Uint32 id = 1; id < 64 && window_ == nullptr; ++id) window_ = SDL_GetWindowFromID(id);
        ASSERT_NE(window_, nullptr);
    }
    // Run-while-inactive is reset because some tests turn it off, and headless mode is restored
    // for the other suites.
    void TearDown() override {
        EndKit();
        SetRunWhileInactive(1);
        KitTestUseHeadless(true);
    }
    // Queues a synthetic window event carrying this window's ID, so the kit's pump handles it like
    // one from the system. The focus tests call this from a second thread.
    void PushWindowEvent(Uint8 which) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window_);
        event.window.event = which;
        SDL_PushEvent(&event);
    }
    SDL_Window* window_ = nullptr;
};

// The expected captions are the UTF-8 form of the code page 932 bytes passed in. The second
// SetWindowTitle takes effect on the open window at once. The window is 640 by 480.
TEST_F(KitWindowed, TitleIsTheCaptionInUtf8AndChangesAtOnce) {
    EXPECT_STREQ(SDL_GetWindowTitle(window_), "Quillmarch１！ Ver1.0");
    SetWindowTitle("\x83\x65\x83\x58\x83\x67");
    EXPECT_STREQ(SDL_GetWindowTitle(window_), "テスト");
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// After a close event the pump returns -1, and keeps returning it.
TEST_F(KitWindowed, ClosingTheWindowEndsThePump) {
    EXPECT_EQ(PumpMessages(), 0);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PumpMessages(), -1);
}

// With the default setting a lost focus does not stop the pump. After SetRunWhileInactive(0), the
// pump waits until the second thread gives focus back after 300 ms. The 250 ms bound leaves room
// for timer slack.
TEST_F(KitWindowed, LosingFocusWaitsOnlyWhenAskedTo) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(PumpMessages(), 0); // runs while inactive by default

    SetRunWhileInactive(0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const auto start = std::chrono::steady_clock::now();
    std::thread refocus([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    EXPECT_EQ(PumpMessages(), 0);
    refocus.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

// A close that arrives during the focus wait ends the wait, and the pump reports -1 rather than 0.
TEST_F(KitWindowed, ClosingWhileInactiveEndsTheWait) {
    SetRunWhileInactive(0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    });
    EXPECT_EQ(PumpMessages(), -1);
    closer.join();
}

// The first present sets the pacing baseline and is kept outside the timed span.
TEST_F(KitWindowed, PresentingKeepsToSixtyFramesASecond) {
    PresentFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 15; ++i) ASSERT_EQ(PresentFrame(), 0);
    // 15 frames at 60 per second; a frame that came late (a busy machine) is caught up, by at most four
    // frame periods, so at least 11 periods pass.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(11 * 16666));
}

// The checked capture follows a clear and a present. Pixel 1000 lies in row 1, column 360 (1000 =
// 640 + 360).
TEST_F(KitWindowed, FramesCanBeCapturedFromTheWindowToo) {
    KitTestCaptureFrame();
    ClearDrawTarget();
    PresentFrame();
    const auto frame = KitTestCaptureFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_EQ(frame[1000], 0x000000FFu);
}

// Both ways of showing the frame put the frame buffer's pixels in the window: a streaming texture through
// a renderer, and a copy into the window surface.
TEST(KitPresenters, TheWindowShowsTheComposedFrame) {
    // Presenter 1 shows the frame through a renderer and presenter 2 through the window surface,
    // as the renderer check confirms. The 4 × 4 red image drawn at (10, 20) covers x 10 to 13 and
    // y 20 to 23, so (11, 21) is inside and (15, 21) just outside.
    ScratchFolder folder;
    const std::string path = folder.Write("red.bmp", MakeBmp24(4, 4, [](int, int) { return 0xFF0000u; }));
    for (int way : {1, 2}) {
        SCOPED_TRACE(way);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        KitTestUseHeadless(false);
        KitTestChoosePresenter(way);
        ASSERT_EQ(StartKit(), 0);
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        const int red = LoadImageFile(path.c_str(), 0);
        ClearDrawTarget();
        DrawImage(10, 20, red, 0);
        ASSERT_EQ(PresentFrame(), 0);
        Uint32 inside = 0, outside = 0;
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        // Only presenter 1 leaves a renderer on the window.
        EXPECT_EQ(renderer != nullptr, way == 1);
        if (renderer != nullptr) {
            const SDL_Rect in = {11, 21, 1, 1}, out = {15, 21, 1, 1};
            SDL_RenderReadPixels(renderer, &in, SDL_PIXELFORMAT_ARGB8888, &inside, 4);
            SDL_RenderReadPixels(renderer, &out, SDL_PIXELFORMAT_ARGB8888, &outside, 4);
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            ASSERT_NE(surface, nullptr);
            // Reads one pixel as four bytes at the row's pitch offset and converts it from the
            // surface's format to 0xRRGGBB.
            auto at = [surface](int x, int y) {
                const Uint32 pixel = *reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(pixel, surface->format, &r, &g, &b);
                return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
            };
            inside = at(11, 21);
            outside = at(15, 21);
        }
        // Only the colour bits are compared, since the renderer read-back in ARGB8888 carries an
        // alpha byte.
        EXPECT_EQ(inside & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(outside & 0xFFFFFF, 0u);
        EndKit();
    }
    // The presenter choice and headless mode are reset so later tests get the defaults.
    KitTestChoosePresenter(0);
    KitTestUseHeadless(true);
}

} // namespace
