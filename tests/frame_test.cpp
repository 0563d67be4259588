/*
 * Tests the frame-drawing layer: turning world positions into screen pixels, and drawing numbered
 * images from ImageTable into a 640 x 480 draw target under a headless kit with dummy SDL drivers.
 * The FrameDrawing suite writes two small BMP pictures once per suite, loads them into fixed
 * ImageTable slots and starts every test with BeginFrame, which leaves the target all black. Each
 * test then reads the target back through KitTestCaptureImage and checks single pixels or counts
 * the non-black ones. WorldMode and the camera are shared globals, so every test sets the ones it
 * needs and the fixture puts them back to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/frame.h"
#include "game/kit_names.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"
#include "tools/make_data/bmp_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

// In mode 0 the camera is ignored (camera 5000, x -0.5 gives 0). In mode 1 the screen position is
// world minus camera plus (320, 240), truncated toward zero: 1000 - 320.5 gives -0.5, then 0,
// while -1.5 gives -1; camera 0.5 gives 319.5, then 319. Values beyond int saturate to its limits,
// NaN gives 0 and +infinity gives INT_MAX.
TEST(WorldToScreen, TruncatesTowardZeroAfterTheCameraOffset) {
    struct Case {
        int worldMode;
        double cameraX, cameraY, x, y;
        int screenX, screenY;
    };
    const Case cases[] = {
        {0, 5000, 5000, -0.5, -1.5, 0, -1},
        {0, 0, 0, 10.9, -10.9, 10, -10},
        {1, 1000, 500, 1000 - 320.5, 500 - 240.5, 0, 0},
        {1, 1000, 500, 1000 - 321.5, 500 - 241.5, -1, -1},
        {1, 1000, 500, 1000, 500, 320, 240},
        {1, 320, 240, 0.99, -0.99, 0, 0},
        {1, 0.5, 0.25, 0, 0, 319, 239},
        {1, 0, 0, 1e12, -1e12, 2147483647, -2147483647 - 1},
        {1, 0, 0, NAN, INFINITY, 0, 2147483647},
    };
    for (const Case& c : cases) {
        WorldMode = c.worldMode;
        CameraX = c.cameraX;
        CameraY = c.cameraY;
        EXPECT_EQ(ScreenX(c.x), c.screenX) << c.worldMode << " " << c.cameraX << " " << c.x;
        EXPECT_EQ(ScreenY(c.y), c.screenY) << c.worldMode << " " << c.cameraY << " " << c.y;
    }
    // Other tests read these globals, so they go back to their defaults.
    WorldMode = 0;
    CameraX = CameraY = 0;
}

// Pixels are packed red, green, blue, alpha from the high byte down, as KitTestCaptureImage
// returns them; opaque black is the cleared background.
constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kYellow = 0xFFFF00FF;
constexpr std::uint32_t kBlack = 0x000000FF, kGreen = 0x00FF00FF;

// Small pictures with one colour per column, written as BMP files and loaded through the kit.
class FrameDrawing : public ::testing::Test {
  protected:
    static constexpr int kStripe = 4; // 4 x 2: red, blue, white, yellow columns; (0, 0) transparent green
    static constexpr int kBar = 12;   // 20 x 20: red top 16 rows, blue below

    // The dummy drivers are set before StartKit so that no real window or audio device is needed.
    // The folder is created with new because the suite's state is static and lives until
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = new ScratchFolder();
        dir_ = folder_->path();
        ASSERT_FALSE(dir_.empty());
        Canvas stripe(4, 2, kWhiteRgb);
        const Rgb columns[4] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};
        for (int x = 0; x < 4; ++x) stripe.FillRect(x, 0, 1, 2, columns[x]);
        stripe.Set(0, 0, kKeyGreen);
        Canvas bar(20, 20, Rgb{255, 0, 0});
        bar.FillRect(0, 16, 20, 4, Rgb{0, 0, 255});
        std::string error;
        ASSERT_TRUE(WriteBmpFile(stripe, dir_ + "/stripe.bmp", &error)) << error;
        ASSERT_TRUE(WriteBmpFile(bar, dir_ + "/bar.bmp", &error)) << error;

        KitTestUseHeadless(true);
        HandGameNamesToKit();
        ASSERT_EQ(StartKit(), 0);
        FrameTarget = CreateDrawTarget(640, 480, 0);
        // This is the key colour painted into the stripe's corner, so that pixel shows the
        // background wherever transparency is on.
        SetTransparentColor(0, 255, 0);
        ImageTable[kStripe] = LoadImageFile((dir_ + "/stripe.bmp").c_str(), 0);
        ImageTable[kBar] = LoadImageFile((dir_ + "/bar.bmp").c_str(), 0);
        ASSERT_GT(ImageTable[kStripe], 0);
        ASSERT_GT(ImageTable[kBar], 0);
    }
    // The slots are zeroed so that later suites find no handle to an image the ended kit no longer
    // holds.
    static void TearDownTestSuite() {
        EndKit();
        ImageTable[kStripe] = 0;
        ImageTable[kBar] = 0;
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        WorldMode = 0;
        CameraX = CameraY = 0;
        BeginFrame();
    }

    static std::vector<std::uint32_t> Target() {
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels = KitTestCaptureImage(FrameTarget, &w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& p, int x, int y) { return p[y * 640 + x]; }
    // Counts every pixel that is not the black background; 0 right after BeginFrame means nothing
    // was drawn.
    static int Drawn(const std::vector<std::uint32_t>& p) {
        int n = 0;
        for (std::uint32_t v : p) n += v != kBlack;
        return n;
    }

    static constexpr Rgb kWhiteRgb = {255, 255, 255};
    static ScratchFolder* folder_;
    static std::string dir_;
};
ScratchFolder* FrameDrawing::folder_ = nullptr;
std::string FrameDrawing::dir_;

TEST_F(FrameDrawing, WorldPositionsTruncateTowardZero) {
    WorldMode = 1;
    CameraX = 1000;
    CameraY = 500;
    // y: 500 - 240 + 10.7 - 500 + 240 = 10.7, truncated to row 10.
    DrawNumberedImage(kStripe, 1000 - 320.5, 500 - 240 + 10.7); // screen (0, 10): -0.5 becomes 0
    std::vector<std::uint32_t> p = Target();
    EXPECT_EQ(At(p, 0, 10), kBlack); // the transparent corner leaves the background
    EXPECT_EQ(At(p, 0, 11), kRed);
    EXPECT_EQ(At(p, 1, 10), kBlue);
    EXPECT_EQ(At(p, 3, 11), kYellow);
    EXPECT_EQ(At(p, 4, 11), kBlack);

    BeginFrame();
    // x -1.5 truncates to -1, so the stripe's blue column lands on screen column 0.
    DrawNumberedImage(kStripe, 1000 - 321.5, 500 - 240 + 20); // screen x -1: the red column is off screen
    p = Target();
    EXPECT_EQ(At(p, 0, 21), kBlue);
    EXPECT_EQ(At(p, 2, 21), kYellow);
    EXPECT_EQ(At(p, 3, 21), kBlack);
}

TEST_F(FrameDrawing, NumbersWithoutAnImageDrawNothing) {
    // Slot 5 holds -1 and slot 6 is empty; the other numbers lie outside the table. All three draw
    // calls must refuse each of them with -1, and slot 5 is cleared again afterwards.
    ImageTable[5] = -1;
    for (int n : {0, 5, 6, -1, -100000, kImageTableSize, 1 << 30}) {
        EXPECT_EQ(DrawNumberedImage(n, 10, 10), -1) << n;
        EXPECT_EQ(DrawNumberedImageStretched(n, 0, 10, 10, 50, 50), -1) << n;
        EXPECT_EQ(DrawNumberedImageRotated(n, 30, 1, 10, 10, 2.0), -1) << n;
    }
    ImageTable[5] = 0;
    EXPECT_EQ(Drawn(Target()), 0);
}

TEST_F(FrameDrawing, StretchedFarCornerIsTruncatedAfterAddingTheSize) {
    // x' = -0.6, width 4: from trunc(-0.6) = 0 up to trunc(3.4) = 3, not to 0 + 4.
    DrawNumberedImageStretched(kStripe, 0, -0.6, 30, 4, 2);
    std::vector<std::uint32_t> p = Target();
    // The second argument 0 turns transparency off, which is why the key-green corner appears at
    // (0, 30).
    EXPECT_NE(At(p, 2, 30), kBlack);
    EXPECT_EQ(At(p, 3, 30), kBlack);
    // Transparency off copies the key colour too.
    EXPECT_EQ(At(p, 0, 30), kGreen);

    BeginFrame();
    EXPECT_EQ(Drawn(Target()), 0);
    // Transparency is on here; a zero height or a zero width must draw no pixel at all.
    DrawNumberedImageStretched(kStripe, 1, 100, 100, 40, 0); // an empty gauge: height 0
    DrawNumberedImageStretched(kStripe, 1, 100, 100, 0, 40);
    EXPECT_EQ(Drawn(Target()), 0);
}

// DrawBarPart takes no image number and draws from the bar picture in slot 12: the first argument
// is the width in columns, and only the red top 16 rows appear, so 5 columns give 5 * 16 = 80
// pixels. Zero and negative widths draw nothing.
TEST_F(FrameDrawing, BarPartDrawsTheLeftColumnsOfTheTopSixteenRows) {
    DrawBarPart(5, 10, 10);
    std::vector<std::uint32_t> p = Target();
    for (int y = 10; y < 26; ++y) {
        EXPECT_EQ(At(p, 10, y), kRed) << y;
        EXPECT_EQ(At(p, 14, y), kRed) << y;
        EXPECT_EQ(At(p, 15, y), kBlack) << y;
    }
    EXPECT_EQ(At(p, 10, 26), kBlack);
    EXPECT_EQ(Drawn(p), 5 * 16);

    BeginFrame();
    DrawBarPart(0, 10, 10);
    DrawBarPart(-3, 10, 10);
    EXPECT_EQ(Drawn(Target()), 0);
}

// With angle 0 and scale 1.0 the rotated call must match the plain draw pixel for pixel. A mirror
// flag of 1 flips the picture left to right, so yellow lands at column 50, red at 53, and the
// transparent corner moves to (53, 60).
TEST_F(FrameDrawing, UnturnedRotatedDrawingCoversThePlainRectangleAndMirrors) {
    DrawNumberedImage(kStripe, 50, 60);
    const std::vector<std::uint32_t> plain = Target();
    BeginFrame();
    DrawNumberedImageRotated(kStripe, 0, 0, 50, 60, 1.0);
    EXPECT_EQ(Target(), plain);

    BeginFrame();
    DrawNumberedImageRotated(kStripe, 0, 1, 50, 60, 1.0);
    std::vector<std::uint32_t> p = Target();
    EXPECT_EQ(At(p, 50, 61), kYellow);
    EXPECT_EQ(At(p, 53, 61), kRed);
    EXPECT_EQ(At(p, 53, 60), kBlack); // the transparent corner, now on the right
}

// PresentFrameTarget copies the target to the window whole: the stripe drawn at (600, 400) shows
// its blue column at (601, 401) in the captured window. BeginFrame then clears only the target.
TEST_F(FrameDrawing, TheFrameReachesTheWindowWhole) {
    DrawNumberedImage(kStripe, 600, 400);
    PresentFrameTarget();
    std::vector<std::uint32_t> shown = KitTestCaptureFrame();
    ASSERT_EQ(shown.size(), 640u * 480u);
    EXPECT_EQ(shown[401 * 640 + 601], kBlue);
    BeginFrame();
    EXPECT_EQ(Drawn(Target()), 0);
}

// Text ignores WorldMode and the camera: with CameraX 5000 it still lands at (10, 10), and every
// drawn pixel lies inside the box from (10, 10) to (199, 39).
TEST_F(FrameDrawing, TextAfterTheFontSetUpDrawsInScreenPositions) {
    WorldMode = 1;
    CameraX = 5000;
    SetUpFont(24, 0, 2);
    EXPECT_EQ(DrawTextAt(10, 10, "STAGE 1", MakeColor(255, 255, 255), 0), 0);
    std::vector<std::uint32_t> p = Target();
    int inside = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 200; ++x) inside += At(p, x, y) != kBlack;
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(inside, Drawn(p));
}

} // namespace
