// What the media part's files share among themselves; nothing outside platform/media includes this.
#pragma once
#include <SDL.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>

// ---- Window and frame (kit_window.cpp) ----
// The 640 x 480 frame buffer every frame is composed in; none before StartKit. Headless and windowed runs
// draw into it alike, so a headless capture is what a player sees.
pixman_image_t* MediaBackBuffer();
bool MediaStarted();
bool MediaHeadless();
// Pumps events until the window is active again, when the game asked not to run while inactive.
void MediaWaitWhileInactive();
// Routes one event to the parts that care (window state, joypads).
void MediaHandleEvent(const SDL_Event& event);

// ---- Files that cannot be loaded (load_notices.cpp) ----
// Says once per file and kind, until the kit starts again, that a file gave no image, sound or font and
// why: "cannot load the <kind> <name>: <why>". The kit's names are code page 932 bytes, as the program
// gave them (`cp932Name`); a font's is the file system's own.
void MediaNoticeLoadFailure(const char* kind, const char* name, bool cp932Name, const char* why);

// ---- Images and draw targets (image_store.cpp) ----
struct MediaImageView {
    pixman_image_t* image; // the image's own pixels, in the form the transparency flag asks for
    int width, height;
};
// The drawable view of a handle, or false for 0, -1, unknown and released handles.
bool MediaImageViewOf(int handle, bool transparent, MediaImageView* view);
pixman_image_t* MediaSelectedTargetImage(); // where drawing goes now: a draw target or the back buffer
int MediaSelectedTarget();                  // the selected draw target handle, or kBackBuffer
void MediaReleaseAllImages();
bool MediaIsImageHandle(int handle);
int MediaDeleteImage(int handle);
// Copies an image's pixels as 0xRRGGBBAA values; false for a bad handle.
bool MediaReadImagePixels(int handle, std::uint32_t* pixels, int width, int height);
int MediaSampling();
// Premultiplied 32-bit pixels from an SDL surface, owned by the returned image; none on failure.
pixman_image_t* MediaImageFromSurface(SDL_Surface* surface);

// ---- Composition (image_drawing.cpp) ----
// Draws the source onto the selected target in the current blend mode, over the target rectangle
// (x, y, width, height). Without a transform the source's (sourceX, sourceY) lands on (x, y); a transform
// maps target positions to source positions, sampled as the image sampling setting says.
int MediaCompose(pixman_image_t* source, bool transparent, const pixman_transform_t* transform, int sourceX,
                 int sourceY, int x, int y, int width, int height);
void MediaReleaseBlendMasks();

// ---- Text (text_drawing.cpp) ----
void MediaReleaseText();

// ---- Input (key_input.cpp) ----
void MediaStartInput(bool devices);
void MediaEndInput();
void MediaInputEvent(const SDL_Event& event);
SDL_Scancode MediaScancodeOf(int keyCode); // SDL_SCANCODE_UNKNOWN for codes the kit does not map

// ---- Sound (sound_handles.cpp) ----
void MediaStartSound(bool openDevice);
void MediaEndSound();

// ---- Test seam state (kit_test_seam.cpp) ----
bool SeamKeyDown(int keyCode);
int SeamPadBits();
// Counts a presented frame, runs the hook; returns the count.
int SeamFramePresented();
bool SeamPumpShouldEnd();
void SeamRecordSound(const char* text);
// Keeps a copy of the presented 640 x 480 frame (0xXXRRGGBB pixels, rows packed).
void SeamKeepFrame(const std::uint32_t* pixels);
void SeamResetFrames();
bool SeamWantsFrames();
