// Status panel of the current character, the stage timer, the buff icons and the sliding banners.
#include "game/hud.h"

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/player.h"

#include "platform/media/kit_draw.h"

namespace {

// Both banners and the stage-clear picture share this row.
constexpr int kBannerY = 208;
// A timer is reset to 0 on reaching its end value, so banner A shows poses 1..99 and banner B
// 1..113.
constexpr int kBannerAEnd = 100;
constexpr int kBannerBEnd = 114;

// Blending is switched on only for a pose that asks for it, and put back to none at 255
// afterwards, so the drawing that follows is not blended.
void DrawBanner(int image, const BannerPose& pose) {
    if (!pose.shown) return;
    if (pose.blendMode != kBlendNone) SetBlendMode(pose.blendMode, pose.blendValue);
    DrawNumberedImage(image, pose.x, kBannerY);
    if (pose.blendMode != kBlendNone) SetBlendMode(kBlendNone, 255);
}

} // namespace

int GaugeBarHeight(int gauge) {
    // Twenty gauge units per pixel, truncated: a gauge of 999 gives 49; a negative gauge draws no
    // bar.
    const int h = gauge / 20;
    return h < 0 ? 0 : h;
}

int GaugeFillImage(int gauge, int cHeld, int cycle) {
    // With C held and any gauge left, cycle values 0 and 1 of each four show the flash image and 2
    // and 3 the plain fill, so the bar blinks two frames on and two off.
    const int phase = cycle % 4;
    return cHeld == 1 && gauge >= 1 && (phase == 0 || phase == 1) ? kImageGaugeFlash : kImageGaugeFill;
}

int StageSecondsLeft(int frameCounter) {
    // Integer division: the count drops by one only after each full kFramesPerSecond frames.
    return kStageSeconds - frameCounter / kFramesPerSecond;
}

void TimeDigitImages(int value, int firstDigitImage, int images[3]) {
    images[0] = images[1] = images[2] = 0;
    // Three cells hold 0..999; anything outside would name images that are not digits.
    if (value < 0) value = 0;
    if (value > 999) value = 999;
    // Zero shows a single digit in the last cell instead of three blank cells.
    if (value == 0) {
        images[2] = firstDigitImage;
        return;
    }
    static const int kDivisors[3] = {100, 10, 1};
    bool leading = true;
    for (int cell = 0; cell < 3; ++cell) {
        const int digit = value / kDivisors[cell];
        value %= kDivisors[cell];
        // Only leading zeros are skipped: 47 gives blank, 4, 7, while 105 gives 1, 0, 5.
        if (leading && digit == 0) continue;
        leading = false;
        images[cell] = firstDigitImage + digit;
    }
}

// A banner slides in from the screen's right edge, rests, then slides on out to the left; the blend
// fades it in and out on the way.
BannerPose BannerAPose(int a) {
    if (a >= 1 && a <= 34) return {1, kScreenWidth - 15 * a, 1, 7 * a};
    if (a >= 35 && a <= 64) return {1, 115, 0, 255};
    // The third phase starts where the rest ended: at a = 65, x = 1090 - 975 = 115 and blend = 710
    // - 455 = 255. Banner B does the same at b = 72, giving 10 and 255.
    if (a >= 65 && a <= 99) return {1, 1090 - 15 * a, 1, 710 - 7 * a};
    return {0, 0, 0, 255};
}

BannerPose BannerBPose(int b) {
    if (b >= 1 && b <= 41) return {1, kScreenWidth - 15 * b, 1, 6 * b};
    if (b >= 42 && b <= 71) return {1, 10, 0, 255};
    if (b >= 72 && b <= 113) return {1, 1090 - 15 * b, 1, 687 - 6 * b};
    return {0, 0, 0, 255};
}

void DrawStatusPanel() {
    const int c = CurrentCharacter();
    if (IsCharacterId(c)) DrawNumberedImage(CharacterTable.faceImage[c], 10, 10);
    DrawNumberedImage(kImagePanelBack, 10, 84);
    DrawBarPart(CharacterHitPoints(c), 26, 92);
    DrawNumberedImage(kImageGaugeBack, 90, 10);
    const int gauge = gGame.player.gauge;
    const int h = GaugeBarHeight(gauge);
    DrawNumberedImageStretched(GaugeFillImage(gauge, KeyHeld(kKeyC), gStage.cycleCounter), 1, 98, 63 - h, 16,
                               h);
}

void DrawTimeDigits(int value, int firstDigitImage) {
    int images[3];
    TimeDigitImages(value, firstDigitImage, images);
    for (int cell = 0; cell < 3; ++cell) {
        // Cells holding 0 are skipped, which leaves leading cells blank.
        if (images[cell] != 0) DrawNumberedImage(images[cell], 272 + 32 * cell, 8);
    }
}

void DrawHud() {
    ScreenModeScope screen;
    DrawStatusPanel();
    DrawTimeDigits(StageSecondsLeft(gStage.frameCounter), kImageFirstTimerDigit);
    int shown = 0;
    // Buff i reads timer i - 1 and icon base + i. Shown icons are packed to the left, so an
    // inactive buff leaves no gap.
    for (int i = 1; i <= 8; ++i) { // buffs 1..8
        if (gGame.player.buffTimers[i - 1] >= 1) {
            DrawNumberedImage(kImageBuffIconBase + i, 8 + 32 * shown, 112);
            ++shown;
        }
    }
}

void DrawBanners() {
    if (gStage.bannerATimer >= 1) {
        DrawBanner(kImageBannerA, BannerAPose(gStage.bannerATimer));
        // The timer moves one step per call, so each call to DrawBanners advances the slide by one
        // pose.
        if (++gStage.bannerATimer >= kBannerAEnd) gStage.bannerATimer = 0;
    }
    if (gStage.bannerBTimer >= 1) {
        DrawBanner(kImageBannerB, BannerBPose(gStage.bannerBTimer));
        if (++gStage.bannerBTimer >= kBannerBEnd) gStage.bannerBTimer = 0;
    }
    if (gStage.stageClearCounter >= 1) DrawNumberedImage(kImageStageClear, 144, kBannerY);
}
