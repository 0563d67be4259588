// The numbers the status panel, the timer and the banners show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "game/image_table.h"
#include "game/key_table.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_game_test.h"

namespace {

struct GaugeCase {
    int gauge;
    int height;
};

// One pixel of bar per 20 gauge, truncated: 39 gives 1 and 999 gives 49; every value below 20
// gives 0, and -5000 shows that negatives are not carried through.
TEST(HudTest, GaugeBarHeightForEdgeValues) {
    const GaugeCase cases[] = {{-19, 0}, {-1, 0}, {-5000, 0}, {0, 0},    {19, 0},
                               {20, 1},  {39, 1}, {999, 49},  {1000, 50}};
    for (const GaugeCase& c : cases) EXPECT_EQ(GaugeBarHeight(c.gauge), c.height) << "gauge " << c.gauge;
}

struct FillCase {
    int gauge, cHeld, cycle;
    int image;
};

TEST(HudTest, GaugeFlashesInAFourFrameRhythmWhileCIsHeldWithGauge) {
    // With C held and gauge above 0, image 21 shows on cycles 0 and 1 of each four and 17 on
    // cycles 2 and 3 (299 % 4 = 3 gives 17); with C released, or gauge at 0 or below, it is always
    // 17.
    const FillCase cases[] = {
        {500, 1, 0, 21}, {500, 1, 1, 21},   {500, 1, 2, 17},  {500, 1, 3, 17},
        {500, 1, 4, 21}, {500, 1, 299, 17}, {1, 1, 0, 21},    {0, 1, 0, 17},
        {-19, 1, 1, 17}, {500, 0, 0, 17},   {1000, 0, 1, 17},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(GaugeFillImage(c.gauge, c.cHeld, c.cycle), c.image)
            << "gauge " << c.gauge << " C " << c.cHeld << " cycle " << c.cycle;
}

struct TimerCase {
    int frameCounter;
    int images[3]; // 0: the cell stays empty
};

TEST(HudTest, TimerShowsWholeSecondsRightAligned) {
    // The cases fit seconds left = (10800 - frameCounter) / 60 rounded up, drawn as image 70 +
    // digit with leading zeros left empty: frame 10499 leaves 301 frames, 6 seconds, image 76 in
    // the last cell.
    const TimerCase cases[] = {
        {0, {71, 78, 70}},   {59, {71, 78, 70}},   {60, {71, 77, 79}},   {4800, {71, 70, 70}},
        {4860, {0, 79, 79}}, {10140, {0, 71, 71}}, {10200, {0, 71, 70}}, {10499, {0, 0, 76}},
        {10500, {0, 0, 75}}, {10799, {0, 0, 71}},  {10800, {0, 0, 70}},
    };
    for (const TimerCase& c : cases) {
        // The -1 prefill exposes any cell that TimeDigitImages leaves unwritten.
        int images[3] = {-1, -1, -1};
        TimeDigitImages(StageSecondsLeft(c.frameCounter), 70, images);
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_EQ(images[cell], c.images[cell]) << "frame " << c.frameCounter << " cell " << cell;
    }
}

TEST(HudTest, TimerDigitsStayDigitsOutsideTheirRange) {
    int images[3];
    // A negative value draws as a lone 0 and 1234 draws as 999, so the cells always show digits.
    TimeDigitImages(-7, 70, images);
    EXPECT_EQ(images[0], 0);
    EXPECT_EQ(images[1], 0);
    EXPECT_EQ(images[2], 70);
    TimeDigitImages(1234, 70, images);
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(images[cell], 79);
}

struct PoseCase {
    int timer;
    BannerPose pose;
};

TEST(HudTest, BannersSlideInRestAndSlideOutWithoutAJump) {
    // Banner A moves 15 pixels a frame: from 625 at timer 1 to 115 at 35 (625 - 15 * 34), rests
    // there with blend mode 0 up to 64, then slides out from 115 at 65 to -395 at 99; timers 0 and
    // 100 show nothing, and the blend value rises while sliding in and falls while sliding out.
    const PoseCase aCases[] = {
        {1, {1, 625, 1, 7}},    {34, {1, 130, 1, 238}}, {35, {1, 115, 0, 255}}, {64, {1, 115, 0, 255}},
        {65, {1, 115, 1, 255}}, {99, {1, -395, 1, 17}}, {0, {0, 0, 0, 255}},    {100, {0, 0, 0, 255}},
    };
    // Banner B moves at the same 15 pixels a frame: 625 at timer 1 reaches 25 at 41, rests at 10
    // from 42 to 71, and leaves from 10 at 72 to -605 at 113 (10 - 15 * 41).
    const PoseCase bCases[] = {
        {1, {1, 625, 1, 6}},   {41, {1, 25, 1, 246}},  {42, {1, 10, 0, 255}}, {71, {1, 10, 0, 255}},
        {72, {1, 10, 1, 255}}, {113, {1, -605, 1, 9}}, {114, {0, 0, 0, 255}},
    };
    const struct {
        const char* banner;
        BannerPose (*pose)(int);
        const PoseCase* begin;
        const PoseCase* end;
    } banners[] = {{"A", BannerAPose, std::begin(aCases), std::end(aCases)},
                   {"B", BannerBPose, std::begin(bCases), std::end(bCases)}};
    for (const auto& banner : banners) {
        for (const PoseCase* c = banner.begin; c != banner.end; ++c) {
            const BannerPose p = banner.pose(c->timer);
            EXPECT_EQ(p.shown, c->pose.shown) << banner.banner << " " << c->timer;
            // For a hidden pose only the shown flag is compared.
            if (!c->pose.shown) continue;
            EXPECT_EQ(p.x, c->pose.x) << banner.banner << " " << c->timer;
            EXPECT_EQ(p.blendMode, c->pose.blendMode) << banner.banner << " " << c->timer;
            EXPECT_EQ(p.blendValue, c->pose.blendValue) << banner.banner << " " << c->timer;
        }
    }
}

TEST(HudTest, BannerTimersAdvancePerDrawnFrameAndEnd) {
    // Each draw advances a running timer by one until DrawBanners sets it back to 0: A started at
    // 1 needs 99 draws and B 113, matching the last shown timers of the pose tests; the cap of 200
    // stops a timer that never ends from hanging the test.
    std::memset(&gStage, 0, sizeof gStage);
    std::memset(ImageTable, 0, sizeof ImageTable); // nothing loaded: the drawing itself shows nothing
    gStage.bannerATimer = 1;
    int framesA = 0;
    while (gStage.bannerATimer != 0 && framesA < 200) {
        DrawBanners();
        ++framesA;
    }
    EXPECT_EQ(framesA, 99);
    gStage.bannerBTimer = 1;
    int framesB = 0;
    while (gStage.bannerBTimer != 0 && framesB < 200) {
        DrawBanners();
        ++framesB;
    }
    EXPECT_EQ(framesB, 113);
    // One more draw with both timers at 0 leaves them at 0, so an idle banner does not start
    // itself.
    DrawBanners();
    EXPECT_EQ(gStage.bannerATimer, 0);
    EXPECT_EQ(gStage.bannerBTimer, 0);
}

// The panel as drawn by the kit, headless, with the stand-in pictures.
class HudDrawingTest : public HeadlessGameTest {
  protected:
    // Zeroes gGame and gStage, makes character 1 the current one in party slot 1 with 100 hit
    // points, and releases C, so frames differ only in the fields each test sets.
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        gGame.party.slot[1] = 1;
        gGame.party.current = 1;
        CharacterTable.hitPoints[1] = 100;
        KeyHeld(kKeyC) = 0;
    }

    // Draws one HUD frame into a cleared FrameTarget and returns its 640 x 480 capture, checking
    // on the way that DrawHud leaves WorldMode at 1.
    static std::vector<std::uint32_t> Hud() {
        SelectDrawTarget(FrameTarget);
        ClearDrawTarget();
        WorldMode = 1;
        DrawHud();
        EXPECT_EQ(WorldMode, 1);
        int w = 0;
        int h = 0;
        return KitTestCaptureImage(FrameTarget, &w, &h);
    }
};

struct CellCase {
    int frameCounter;
    bool lit[3];
};

TEST_F(HudDrawingTest, TimerCellsShowOnlyTheDigitsOfTheValue) {
    const CellCase cases[] = {
        {0, {true, true, true}}, {10200, {false, true, true}}, {10800, {false, false, true}}};
    for (const CellCase& c : cases) {
        gStage.frameCounter = c.frameCounter;
        const std::vector<std::uint32_t> frame = Hud();
        ASSERT_EQ(frame.size(), 640u * 480u);
        for (int cell = 0; cell < 3; ++cell) {
            // The three timer cells are 32 pixels wide from x 272, rows 8 to 72; at frame 10200
            // the value is 10, so the first cell stays dark.
            const int x = 272 + 32 * cell;
            EXPECT_EQ(CountNonBlackPixelsIn(frame, x, 8, x + 32, 72) > 0, c.lit[cell])
                << "frame " << c.frameCounter << " cell " << cell;
        }
    }
}

TEST_F(HudDrawingTest, GaugeBarGrowsFromItsBottomAndFlashesWhileCIsHeld) {
    gGame.player.gauge = 0;
    const std::vector<std::uint32_t> empty = Hud();
    // Every gauge below 20 has bar height 0, so these frames must equal the empty one.
    for (int gauge : {-19, -1, 19}) {
        gGame.player.gauge = gauge;
        EXPECT_TRUE(Hud() == empty) << "gauge " << gauge << " shows no bar";
    }
    gGame.player.gauge = 999;
    const std::vector<std::uint32_t> almost = Hud();
    gGame.player.gauge = 1000;
    const std::vector<std::uint32_t> full = Hud();
    EXPECT_FALSE(almost == full);
    EXPECT_FALSE(empty == almost);
    // Nothing of the bar reaches below its bottom row (62).
    for (int y = 63; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (empty[y * 640 + x] != full[y * 640 + x]) {
                ADD_FAILURE() << "the bar reaches " << x << ", " << y;
                return;
            }
        }
    }
    KeyHeld(kKeyC) = 1;
    // Cycle 1 shows the flashing image, while cycle 2 shows image 17, the one drawn without C, so
    // that frame equals full.
    gStage.cycleCounter = 1;
    const std::vector<std::uint32_t> flash = Hud();
    gStage.cycleCounter = 2;
    EXPECT_TRUE(Hud() == full);
    EXPECT_FALSE(flash == full);
    KeyHeld(kKeyC) = 0;
}

} // namespace
