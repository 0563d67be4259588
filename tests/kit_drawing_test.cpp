// Image drawing as a player sees it: each case draws into the back buffer, presents, and reads the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/kit_draw.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_kit.h"
#include "tests/support/media_fixtures.h"

namespace {

// Colours are written as 0xRRGGBB, the form that Frame returns. kGreenKey is the transparent key
// when no other colour is set, and kBlack is what a cleared target reads as.
constexpr std::uint32_t kRed = 0xFF0000, kGreenKey = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                        kYellow = 0xFFFF00, kBlack = 0x000000;

class KitDrawing : public HeadlessKit {
  protected:
    // A 2 x 2 sheet of four colours, one of them the transparent key.
    int LoadQuad() {
        // The table is indexed [y][x]: the top row is red then blue, and the bottom row is white
        // then the key colour.
        return Load("quad.bmp", 2, 2, [](int x, int y) {
            static const std::uint32_t colours[2][2] = {{kRed, kBlue}, {kWhite, kGreenKey}};
            return colours[y][x];
        });
    }
    int LoadSolid(const char* name, std::uint32_t colour, int w = 4, int h = 4) {
        return Load(name, w, h, [colour](int, int) { return colour; });
    }
    int Load(const char* name, int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
        // Writes a 24-bit BMP into the scratch folder and loads it from there. A positive handle
        // means the load succeeded.
        const std::string path = folder_.Write(name, MakeBmp24(w, h, pixel));
        return LoadImageFile(path.c_str(), 0);
    }
    // Presents the back buffer and returns its pixels as 0xRRGGBB.
    std::vector<std::uint32_t> Frame() {
        EXPECT_EQ(PresentFrame(), 0);
        return CaptureFrameRgb();
    }

    ScratchFolder folder_;
};

TEST_F(KitDrawing, PlainDrawPlacesPixelsOneToOne) {
    const int quad = LoadQuad();
    ASSERT_GT(quad, 0);
    ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    ASSERT_EQ(DrawImage(10, 20, quad, 0), 0);
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 10, 20), kRed);
    EXPECT_EQ(PixelAt(frame, 11, 20), kBlue);
    EXPECT_EQ(PixelAt(frame, 10, 21), kWhite);
    EXPECT_EQ(PixelAt(frame, 11, 21), kGreenKey);
    EXPECT_EQ(PixelAt(frame, 12, 20), kBlack);
    EXPECT_EQ(PixelAt(frame, 10, 22), kBlack);
    EXPECT_EQ(PixelAt(frame, 9, 20), kBlack);
}

TEST_F(KitDrawing, TransparencyFlagDecidesWhetherKeyPixelsAreDrawn) {
    struct Case {
        int transparent;
        std::uint32_t atKeyPixel;
    };
    // The backdrop and the quad are loaded again on each pass and deleted at its end, so each pass
    // starts with fresh handles.
    for (const Case c : {Case{1, kYellow}, Case{0, kGreenKey}}) {
        SCOPED_TRACE(c.transparent);
        const int backdrop = LoadSolid("yellow.bmp", kYellow);
        const int quad = LoadQuad();
        ClearDrawTarget();
        DrawImage(0, 0, backdrop, 0);
        ASSERT_EQ(DrawImage(0, 0, quad, c.transparent), 0);
        const auto frame = Frame();
        EXPECT_EQ(PixelAt(frame, 1, 1), c.atKeyPixel);
        EXPECT_EQ(PixelAt(frame, 0, 0), kRed);
        DeleteHandle(backdrop);
        DeleteHandle(quad);
    }
}

// The key colour is fixed when an image is loaded. The quad is loaded while red is the key, so its
// red pixel is skipped and black shows. Green, set afterwards, is drawn as an ordinary colour.
TEST_F(KitDrawing, TransparentColourIsTheOneSetBeforeLoading) {
    SetTransparentColor(255, 0, 0);
    const int quad = LoadQuad();
    SetTransparentColor(0, 255, 0);
    ClearDrawTarget();
    DrawImage(0, 0, quad, 1);
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 0, 0), kBlack);    // red is now the key
    EXPECT_EQ(PixelAt(frame, 1, 1), kGreenKey); // green is an ordinary colour for this sheet
}

TEST_F(KitDrawing, StretchedFillsUpToButNotIncludingTheFarCorner) {
    const int quad = LoadQuad();
    ClearDrawTarget();
    // The far corner (14, 14) is excluded, so the 2 x 2 sheet fills 4 x 4 and each source pixel
    // becomes a 2 x 2 block. For example (13, 11) reads colours[0][1], blue.
    ASSERT_EQ(DrawImageStretched(10, 10, 14, 14, quad, 0), 0);
    const auto frame = Frame();
    for (int y = 10; y < 14; ++y) {
        for (int x = 10; x < 14; ++x) {
            static const std::uint32_t colours[2][2] = {{kRed, kBlue}, {kWhite, kGreenKey}};
            EXPECT_EQ(PixelAt(frame, x, y), colours[(y - 10) / 2][(x - 10) / 2]) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelAt(frame, 14, 10), kBlack);
    EXPECT_EQ(PixelAt(frame, 10, 14), kBlack);
}

TEST_F(KitDrawing, StretchedOntoAnEmptyRectangleDrawsNothing) {
    const int quad = LoadQuad();
    ClearDrawTarget();
    // A zero-width or zero-height destination still returns 0, unlike DrawImagePart, which refuses
    // zero sizes.
    EXPECT_EQ(DrawImageStretched(10, 10, 14, 10, quad, 0), 0);
    EXPECT_EQ(DrawImageStretched(10, 10, 10, 14, quad, 0), 0);
    const auto frame = Frame();
    for (int y = 8; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) EXPECT_EQ(PixelAt(frame, x, y), kBlack);
    }
}

// A 4 x 2 sheet: left half red, right half blue.
class KitRotated : public KitDrawing {
  protected:
    void SetUp() override {
        KitDrawing::SetUp();
        halves_ = Load("halves.bmp", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
        ASSERT_GT(halves_, 0);
        ClearDrawTarget();
    }
    int halves_ = 0;
};

TEST_F(KitRotated, UnturnedUnscaledCoversTheSameRectangleAsAPlainDraw) {
    // Rotated draws are placed by their centre. The 4 x 2 sheet centred at (102, 51) covers x
    // 100..103 and y 50..51, the same pixels as a plain draw with its corner at (100, 50).
    ASSERT_EQ(DrawImageRotated(102, 51, 1.0, 0.0, halves_, 1, 0), 0);
    const auto rotated = Frame();
    ClearDrawTarget();
    DrawImage(100, 50, halves_, 1);
    const auto plain = Frame();
    EXPECT_EQ(rotated, plain);
}

TEST_F(KitRotated, PositiveAngleTurnsClockwise) {
    // A quarter turn clockwise brings the left (red) half to the top.
    ASSERT_EQ(DrawImageRotated(200, 200, 2.0, M_PI / 2, halves_, 1, 0), 0);
    const auto frame = Frame();
    // 8 x 4 at scale 2 becomes 4 wide and 8 high: x 198..201, y 196..203.
    EXPECT_EQ(PixelAt(frame, 200, 197), kRed);
    EXPECT_EQ(PixelAt(frame, 199, 202), kBlue);
    EXPECT_EQ(PixelAt(frame, 200, 194), kBlack);
    EXPECT_EQ(PixelAt(frame, 200, 205), kBlack);
    EXPECT_EQ(PixelAt(frame, 196, 200), kBlack);
    EXPECT_EQ(PixelAt(frame, 203, 200), kBlack);
}

TEST_F(KitRotated, MirrorFlipsLeftAndRight) {
    // The last argument mirrors the image. Unscaled and centred at (100, 100), the sheet covers x
    // 98..101, so the mirrored left column is blue and the right is red.
    ASSERT_EQ(DrawImageRotated(100, 100, 1.0, 0.0, halves_, 1, 1), 0);
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 98, 99), kBlue);
    EXPECT_EQ(PixelAt(frame, 101, 99), kRed);
}

TEST_F(KitRotated, ScaleGrowsAboutTheCentre) {
    ASSERT_EQ(DrawImageRotated(100, 100, 3.0, 0.0, halves_, 1, 0), 0);
    const auto frame = Frame();
    // The sheet at scale 3 covers x 94..105 and y 97..102. Each black check sits one pixel outside
    // one of those edges.
    EXPECT_EQ(PixelAt(frame, 94, 97), kRed); // 12 x 6 centred on (100, 100)
    EXPECT_EQ(PixelAt(frame, 105, 102), kBlue);
    EXPECT_EQ(PixelAt(frame, 93, 100), kBlack);
    EXPECT_EQ(PixelAt(frame, 106, 100), kBlack);
    EXPECT_EQ(PixelAt(frame, 100, 96), kBlack);
    EXPECT_EQ(PixelAt(frame, 100, 103), kBlack);
}

TEST_F(KitRotated, FarOffOrVanishingDrawingsDrawNothing) {
    // Drawings far off screen and drawings scaled to nearly nothing both return 0, and the
    // all-black 640 x 480 frame shows that none of them drew a pixel.
    EXPECT_EQ(DrawImageRotated(1000000, 100, 1.0, 0.5, halves_, 1, 0), 0);
    EXPECT_EQ(DrawImageRotated(100, -2000000000, 2.0, 0.5, halves_, 1, 1), 0);
    EXPECT_EQ(DrawImageRotated(100, 100, 1e-9, 0.5, halves_, 1, 0), 0);
    EXPECT_EQ(DrawImageStretched(-2000000000, 0, -1999999990, 10, halves_, 1), 0);
    const auto frame = Frame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), kBlack), 640 * 480);
}

TEST_F(KitDrawing, AbsurdSizesAreRefusedInsteadOfBuilt) {
    const int quad = LoadQuad();
    // A 4,000,000,000-wide stretch and a scale of 1e9 return -1. A NaN scale and a zero scale
    // return 0, and the black row at y 5 shows they drew nothing.
    EXPECT_EQ(DrawImageStretched(-2000000000, 0, 2000000000, 10, quad, 0), -1);
    EXPECT_EQ(DrawImageRotated(100, 100, 1e9, 0.3, quad, 1, 0), -1);
    EXPECT_EQ(DrawImageRotated(100, 100, NAN, 0.3, quad, 1, 0), 0);
    EXPECT_EQ(DrawImageRotated(100, 100, 0.0, 0.3, quad, 1, 0), 0);
    const auto frame = Frame();
    for (int x = 0; x < 640; ++x) ASSERT_EQ(PixelAt(frame, x, 5), kBlack);
}

TEST_F(KitDrawing, PartDrawsTheChosenRectangleOnly) {
    // Each pixel's value encodes its own position, y * 8 + x, with 0x100000 added in the left
    // half, so a pixel taken from the wrong place shows in its value. For example source (2, 3) is
    // 0x10001A.
    const int sheet =
        Load("grid.bmp", 8, 8, [](int x, int y) { return (x < 4 ? 0x100000u : 0u) + (y * 8 + x); });
    ClearDrawTarget();
    // Copies the 3 x 2 block at source (2, 3) to (30, 40). Row 40 then holds source x 2, 3 and 4,
    // which crosses the sheet's half boundary.
    ASSERT_EQ(DrawImagePart(30, 40, 2, 3, 3, 2, sheet, 0, 0), 0);
    const auto frame = Frame();
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 3; ++dx) {
            const int sx = 2 + dx, sy = 3 + dy;
            EXPECT_EQ(PixelAt(frame, 30 + dx, 40 + dy),
                      (sx < 4 ? 0x100000u : 0u) + std::uint32_t(sy * 8 + sx));
        }
    }
    EXPECT_EQ(PixelAt(frame, 33, 40), kBlack);
    EXPECT_EQ(PixelAt(frame, 30, 42), kBlack);
}

TEST_F(KitDrawing, PartWithoutWidthOrHeightIsRefused) {
    const int quad = LoadQuad();
    // A zero or negative width or height is refused with -1.
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 0, 2, quad, 0, 0), -1);
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 2, 0, quad, 0, 0), -1);
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, -3, 2, quad, 0, 0), -1);
}

TEST_F(KitDrawing, PartNeverShowsPixelsOutsideItsSubImage) {
    const int sheet = Load("split.bmp", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
    // The handle covers only the sheet's red left 2 x 2. A request 4 wide is cut to 2, so x 12
    // stays black and the blue half never appears.
    const int left = DeriveSubImage(0, 0, 2, 2, sheet);
    ClearDrawTarget();
    ASSERT_EQ(DrawImagePart(10, 10, 0, 0, 4, 2, left, 0, 0), 0); // asks for more than the sub-image has
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 11, 10), kRed);
    EXPECT_EQ(PixelAt(frame, 12, 10), kBlack);
    EXPECT_EQ(PixelAt(frame, 13, 11), kBlack);
}

TEST_F(KitDrawing, AlphaBlendUsesTheValueAsOpacity) {
    const int white = LoadSolid("white.bmp", kWhite);
    ClearDrawTarget();
    // Mode 1 blends by alpha: white at 128 over black gives a red channel near 128, and the
    // tolerance of 2 allows for rounding.
    ASSERT_EQ(SetBlendMode(1, 128), 0);
    DrawImage(0, 0, white, 1);
    // The blend setting stays in force for later draws, so each test puts back mode 0 at 255
    // before the next draw.
    SetBlendMode(0, 255);
    const auto frame = Frame();
    const std::uint32_t red = PixelAt(frame, 1, 1) >> 16;
    EXPECT_NEAR(static_cast<int>(red), 128, 2);
}

TEST_F(KitDrawing, BlendValuesAreClampedAndAddAccumulates) {
    struct Case {
        int mode, value, draws;
        int expectedRed;
    };
    // Drawing (100, 0, 0) onto black.
    const Case cases[] = {
        {2, 255, 2, 200}, // add at full weight twice
        {2, 999, 2, 200}, // clamped to 255
        {2, -40, 2, 0},   // clamped to 0: adds nothing
        {1, -1, 1, 0},    // alpha clamped to 0: invisible
        {1, 300, 1, 100}, // alpha clamped to 255: opaque
        {0, 17, 1, 100},  // no blending ignores the value
    };
    // A red channel of 100 is 0x64. Adding it twice at full weight gives 200.
    const int dark = LoadSolid("dark.bmp", 0x640000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.value);
        ClearDrawTarget();
        ASSERT_EQ(SetBlendMode(c.mode, c.value), 0);
        for (int i = 0; i < c.draws; ++i) DrawImage(0, 0, dark, 1);
        SetBlendMode(0, 255);
        const auto frame = Frame();
        EXPECT_NEAR(static_cast<int>(PixelAt(frame, 2, 2) >> 16), c.expectedRed, 2);
    }
}

// With transparency on, the added quad leaves the key pixel's grey 0x404040 as it was. Its red
// pixel adds to the grey and the red channel stops at 0xFF, giving 0xFF4040.
TEST_F(KitDrawing, AddBlendLeavesKeyPixelsUntouchedWithTransparency) {
    const int quad = LoadQuad();
    const int grey = LoadSolid("grey.bmp", 0x404040);
    ClearDrawTarget();
    DrawImage(0, 0, grey, 0);
    SetBlendMode(2, 255);
    DrawImage(0, 0, quad, 1);
    SetBlendMode(0, 255);
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 1, 1), 0x404040u);
    EXPECT_EQ(PixelAt(frame, 0, 0), 0xFF4040u);
}

TEST_F(KitDrawing, UnknownBlendModeKeepsTheSettingInForce) {
    // Mode 7 is unknown: the call returns -1 and the earlier setting stays, so the white draw
    // below is unblended.
    EXPECT_EQ(SetBlendMode(7, 10), -1);
    const int white = LoadSolid("white.bmp", kWhite);
    ClearDrawTarget();
    DrawImage(0, 0, white, 1);
    EXPECT_EQ(PixelAt(Frame(), 0, 0), kWhite);
}

TEST_F(KitDrawing, BadHandlesDrawNothingAndAreRefused) {
    const int quad = LoadQuad();
    const int released = LoadQuad();
    ASSERT_EQ(DeleteHandle(released), 0);
    ClearDrawTarget();
    // Zero, negative, out-of-range and deleted handles all return -1 from every draw call.
    // GetImageSize also sets both sizes to 0 for them.
    for (int handle : {0, -1, 4095, 123456, released}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(DrawImage(0, 0, handle, 1), -1);
        EXPECT_EQ(DrawImageStretched(0, 0, 50, 50, handle, 1), -1);
        EXPECT_EQ(DrawImageRotated(20, 20, 1.0, 0.5, handle, 1, 0), -1);
        EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 2, 2, handle, 1, 0), -1);
        int w = 77, h = 88;
        EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    const auto frame = Frame();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) ASSERT_EQ(PixelAt(frame, x, y), kBlack);
    }
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(quad, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
}

TEST_F(KitDrawing, FrameTargetCopiesToTheBackBufferWithoutTransparency) {
    // A 640 x 480 draw target, the size of the back buffer, so the copy below is one to one.
    const int target = CreateDrawTarget(640, 480, 0);
    ASSERT_GT(target, 0);
    const int quad = LoadQuad();
    ASSERT_EQ(SelectDrawTarget(target), 0);
    ClearDrawTarget();
    DrawImage(5, 5, quad, 0);
    ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
    ClearDrawTarget();
    ASSERT_EQ(DrawImageStretched(0, 0, 640, 480, target, 0), 0);
    const auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 5, 5), kRed);
    // The key pixel appears in the back buffer because neither the draw into the target nor the
    // copy out of it used transparency.
    EXPECT_EQ(PixelAt(frame, 6, 6), kGreenKey);
    EXPECT_EQ(PixelAt(frame, 7, 7), kBlack);

    int w = 0, h = 0;
    const auto image = KitTestCaptureImage(target, &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // KitTestCaptureImage uses a different pixel layout from Frame: the blue pixel at (6, 5) reads
    // 0x0000FFFF there.
    EXPECT_EQ(image[5 * 640 + 6], 0x0000FFFFu);
}

TEST_F(KitDrawing, TargetIsNotDrawnOntoItself) {
    const int target = CreateDrawTarget(64, 64, 0);
    SelectDrawTarget(target);
    // A target cannot be drawn onto itself while it is selected. Once the back buffer is selected,
    // the same call returns 0.
    EXPECT_EQ(DrawImage(0, 0, target, 0), -1);
    SelectDrawTarget(kBackBuffer);
    EXPECT_EQ(DrawImage(0, 0, target, 0), 0);
}

TEST_F(KitDrawing, ReleasingTheSelectedTargetSendsDrawingToTheBackBuffer) {
    const int target = CreateDrawTarget(64, 64, 0);
    // The sub-image is derived before the target is deleted, and it can still be drawn afterwards.
    const int part = DeriveSubImage(0, 0, 8, 8, target); // keeps the target's pixels alive
    const int white = LoadSolid("white.bmp", kWhite);
    SelectDrawTarget(target);
    // Deleting the selected target sends later drawing to the back buffer, which is why the white
    // pixel appears in the frame. The deleted handle then cannot be selected.
    ASSERT_EQ(DeleteHandle(target), 0);
    ClearDrawTarget();
    DrawImage(0, 0, white, 0);
    EXPECT_EQ(PixelAt(Frame(), 0, 0), kWhite);
    EXPECT_EQ(SelectDrawTarget(target), -1);
    EXPECT_EQ(DrawImage(100, 100, part, 0), 0);
}

TEST_F(KitDrawing, OnlyDrawTargetsAndTheBackBufferCanBeSelected) {
    const int quad = LoadQuad();
    // Loaded images, 0 and -1 are refused. Only draw targets and kBackBuffer can be selected.
    EXPECT_EQ(SelectDrawTarget(quad), -1);
    EXPECT_EQ(SelectDrawTarget(0), -1);
    EXPECT_EQ(SelectDrawTarget(-1), -1);
    EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
}

} // namespace
