// Status panel, timer and banners.
#pragma once

void DrawHud();
void DrawStatusPanel();
void DrawTimeDigits(int value, int firstDigitImage);
void DrawBanners();

// The numbers behind the drawing, so the panel can be checked without reading pixels.
int GaugeBarHeight(int gauge); // pixels of the gauge bar, 0..50
int GaugeFillImage(int gauge, int cHeld,
                   int cycle);          // kImageGaugeFill, or kImageGaugeFlash in the flashing frames
int StageSecondsLeft(int frameCounter); // kStageSeconds at the start of a stage
// Image per timer cell (x 272, 304, 336) for a value; 0 leaves the cell empty.
void TimeDigitImages(int value, int firstDigitImage, int images[3]);

// Where a banner stands at a timer value: shown, left edge and the blend it is drawn with.
struct BannerPose {
    int shown;
    int x;
    int blendMode;
    int blendValue;
};
BannerPose BannerAPose(int a); // banner A, timer 1..99
BannerPose BannerBPose(int b); // banner B, timer 1..113
