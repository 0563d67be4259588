// World mode, the camera, the drawing routines by image number, the font set-up, the frame copy and
// the scrolling background of the menu screens.
#pragma once

#include "game/key_table.h"
#include "game/scene_loop.h"
#include "platform/media/kit_window.h"

extern int WorldMode;
extern double CameraX, CameraY;

// Truncation toward zero of the world-to-screen conversion.
int ScreenX(double x);
int ScreenY(double y);

int DrawNumberedImage(int n, double x, double y);
int DrawNumberedImageStretched(int n, int transparent, double x, double y, int width, int height);
int DrawBarPart(int width, double x, double y);
int DrawNumberedImageRotated(int n, int angle, int mirror, double x, double y, double scale);

// The six-call font set-up: size, first face, first type, size, second face, type.
void SetUpFont(int size, int firstType, int type);

// The frame cycle's steps around a scene's own drawing.
void BeginFrame();         // select the frame target and clear it
void PresentFrameTarget(); // copy the frame target to the back buffer 1:1 and present

// One frame of a scene's loop in the fixed order: pump (ending the scene when the window has closed or
// the quit flag is set), draw into the frame target, present, pump, update, poll the input. draw starts
// with BeginFrame. Returns false when the scene must end at once; the caller handles the input after.
template <typename Draw, typename Update> bool RunSceneFrame(Draw draw, Update update) {
    if (PumpMessages() != 0 || QuitFlag != 0) return false;
    draw();
    PresentFrameTarget();
    PumpMessages();
    update();
    PollInput();
    return true;
}
inline void NoUpdate() {}

// World mode for the scope of a guard: drawings of numbered images take world positions inside it and
// screen positions after it.
class WorldModeScope {
  public:
    WorldModeScope() { WorldMode = 1; }
    ~WorldModeScope() { WorldMode = 0; }
    WorldModeScope(const WorldModeScope&) = delete;
    WorldModeScope& operator=(const WorldModeScope&) = delete;
};

// Screen mode for the scope of a guard, for what is drawn over the world (status panel, windows,
// bubbles): world mode is 1 again after it, whatever it was before, as the stage frame expects.
class ScreenModeScope {
  public:
    ScreenModeScope() { WorldMode = 0; }
    ~ScreenModeScope() { WorldMode = 1; }
    ScreenModeScope(const ScreenModeScope&) = delete;
    ScreenModeScope& operator=(const ScreenModeScope&) = delete;
};

// A menu box or text panel: the picture stretched over the rectangle, blended at 3/4 strength.
void DrawBlendedBox(int image, double x, double y, int width, int height);
// Text in the game's one text colour, white with edge colour 0; the kit's result.
int DrawWhiteText(int x, int y, const char* text);
int WhiteColor();

// Scroll of the tiled background behind the title, the difficulty choice and the key configuration,
// 0..511; the title and the difficulty screen advance it.
extern int gBackgroundScroll;
// Tiles the background picture over the whole screen at the current scroll (screen coordinates).
void DrawScrollingBackground();
