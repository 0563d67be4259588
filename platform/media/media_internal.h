// What the media part's files share among themselves; nothing outside platform/media includes this.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

// ---- Window and frame (kit_window.cpp) ----
SDL_Renderer* MediaRenderer(); // none before StartKit
bool MediaStarted();
bool MediaHeadless();
// Pumps events until the window is active again, when the game asked not to run while inactive.
void MediaWaitWhileInactive();
// Routes one event to the parts that care (window state, joypads).
void MediaHandleEvent(const SDL_Event& event);

// ---- Images and draw targets (image_store.cpp) ----
struct MediaImageView {
    SDL_Texture* texture; // the texture to draw from for the asked transparency
    SDL_Rect source;      // the image's rectangle inside that texture
};
// The drawable view of a handle, or false for 0, -1, unknown and released handles.
bool MediaImageViewOf(int handle, bool transparent, MediaImageView* view);
SDL_Texture* MediaDrawTargetTexture(int handle); // none unless the handle is a live draw target
int MediaSelectedTarget();                       // the selected draw target handle, or kBackBuffer
void MediaRestoreSelectedTarget();               // re-applies the selection to the renderer
void MediaReleaseAllImages();
bool MediaIsImageHandle(int handle);
int MediaDeleteImage(int handle);
// Copies an image's pixels as 0xRRGGBBAA values; false for a bad handle.
bool MediaReadImagePixels(int handle, std::uint32_t* pixels, int width, int height);
int MediaSampling();

// ---- Blending (image_drawing.cpp) ----
// Sets the texture's blend mode and modulation for the current blend setting.
void MediaApplyBlend(SDL_Texture* texture, bool keyed);

// ---- Text (text_drawing.cpp) ----
void MediaReleaseText();
// Code page 932 bytes to UTF-8: a cut trailing lead byte is dropped, invalid bytes become '?'.
// Always terminates; returns the length written.
std::size_t ConvertCp932ToUtf8(const char* text, char* out, std::size_t capacity);

// ---- Input (key_input.cpp) ----
void MediaStartInput(bool devices);
void MediaEndInput();
void MediaInputEvent(const SDL_Event& event);
SDL_Scancode MediaScancodeOf(int keyCode);  // SDL_SCANCODE_UNKNOWN for codes the kit does not map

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
void SeamKeepFrame(SDL_Renderer* renderer);
void SeamResetFrames();
bool SeamWantsFrames();
