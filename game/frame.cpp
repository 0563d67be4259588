#include "game/frame.h"

#include <cmath>
#include <climits>

#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/kit_names.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

int WorldMode = 0;
double CameraX = 0.0;
double CameraY = 0.0;
int gBackgroundScroll = 0;

namespace {

// Truncation toward zero, kept inside int so that a position far off the map (or not a number at all)
// cannot make the conversion undefined; the kit clips such positions anyway.
int TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

double WorldToScreenX(double x) {
    return WorldMode == 1 ? x - (CameraX - kScreenCentreX) : x;
}
double WorldToScreenY(double y) {
    return WorldMode == 1 ? y - (CameraY - kScreenCentreY) : y;
}

// Numbers outside the table name no image; the kit rejects handle 0 the same way.
int HandleOf(int n) {
    return (n >= 0 && n < kImageTableSize) ? ImageTable[n] : 0;
}

constexpr int kBarHeight = 16;
constexpr int kBackgroundTile = 256;

} // namespace

int ScreenX(double x) {
    return TruncateToInt(WorldToScreenX(x));
}
int ScreenY(double y) {
    return TruncateToInt(WorldToScreenY(y));
}

int DrawNumberedImage(int n, double x, double y) {
    return DrawImage(ScreenX(x), ScreenY(y), HandleOf(n), 1);
}

int DrawNumberedImageStretched(int n, int transparent, double x, double y, int width, int height) {
    const double sx = WorldToScreenX(x);
    const double sy = WorldToScreenY(y);
    // The far corner is truncated after the size is added, not built from the truncated near corner.
    return DrawImageStretched(TruncateToInt(sx), TruncateToInt(sy), TruncateToInt(sx + width),
                              TruncateToInt(sy + height), HandleOf(n), transparent);
}

int DrawBarPart(int width, double x, double y) {
    return DrawImagePart(ScreenX(x), ScreenY(y), 0, 0, width, kBarHeight, ImageTable[kImageHitPointBar], 1,
                         0);
}

int DrawNumberedImageRotated(int n, int angle, int mirror, double x, double y, double scale) {
    const double radians = angle * kPiAim / 180.0;
    const double sx = WorldToScreenX(x);
    const double sy = WorldToScreenY(y);
    const int handle = HandleOf(n);
    int w = 0;
    int h = 0;
    if (GetImageSize(handle, &w, &h) != 0) {
        w = 0;
        h = 0;
    }
    return DrawImageRotated(TruncateToInt(sx + w / 2), TruncateToInt(sy + h / 2), scale, radians, handle, 1,
                            mirror);
}

void SetUpFont(int size, int firstType, int type) {
    // The second face wins where it is installed; the first stays as the fallback the kit keeps.
    SetDefaultFontSize(size);
    SetDefaultFontFace(kGothicFaceName, -1);
    SetDefaultFontStyle(firstType);
    SetDefaultFontSize(size);
    SetDefaultFontFace(kPopFaceName, -1);
    SetDefaultFontStyle(type);
}

void BeginFrame() {
    SelectDrawTarget(FrameTarget);
    ClearDrawTarget();
}

void PresentFrameTarget() {
    SelectDrawTarget(kBackBuffer);
    DrawImageStretched(0, 0, kScreenWidth, kScreenHeight, FrameTarget, 0);
    PresentFrame();
}

void DrawBlendedBox(int image, double x, double y, int width, int height) {
    SetBlendMode(kBlendAlpha, 192);
    DrawNumberedImageStretched(image, 1, x, y, width, height);
    SetBlendMode(kBlendNone, 255);
}

int WhiteColor() {
    return MakeColor(255, 255, 255);
}

int DrawWhiteText(int x, int y, const char* text) {
    return DrawTextAt(x, y, text, WhiteColor(), 0);
}

void DrawScrollingBackground() {
    const int c = gBackgroundScroll;
    for (int i = 0; i < 7; ++i) {
        // Odd columns sit half a tile higher, so the seams never line up.
        const int columnShift = (i % 2 == 0) ? 0 : kBackgroundTile / 2;
        for (int n = 0; n < 7; ++n)
            DrawNumberedImage(kImageTitleBackground, kBackgroundTile * i - c,
                              kBackgroundTile * n - columnShift - c);
    }
}
