// Test seam of the kit: only tests (and benchmarks) include this. It drives the same kit code as the
// game, headless: no window, software rendering into memory, silent audio, scripted input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Before StartKit: run headless (no display needed). Headless frames are not paced.
void KitTestUseHeadless(bool on);
// Before StartKit: how a window presents the frame. 0 the kit's own choice, 1 a streaming texture
// (vsync where offered), 2 a copy into the window surface (timer pacing).
void KitTestChoosePresenter(int way);

// Scripted input: replaces the real keyboard and pad while headless.
void KitTestSetKey(int keyCode, bool down); // key codes as IsKeyDown takes them
void KitTestReleaseAllKeys();
void KitTestSetPadBits(int bits);

// Called by PresentFrame after every presented frame, with the number of frames presented so far.
using KitTestFrameHook = void (*)(int presentedFrames, void* user);
void KitTestSetFrameHook(KitTestFrameHook hook, void* user);

// PumpMessages returns -1 (as for a closed window) once this many frames have been presented; 0: never.
void KitTestEndPumpAfter(int frames);
int KitTestPresentedFrames();

// The last presented frame (the back buffer), 640 x 480, one 0xRRGGBBAA value per pixel, row by row;
// empty when no frame has been kept since the kit started.
std::vector<std::uint32_t> KitTestCaptureFrame();
// The current content of the frame target (or any draw target) as above.
std::vector<std::uint32_t> KitTestCaptureImage(int handle, int* width, int* height);

// Every sound call, in order, as text: "load <path> <handle>", "volume <volume> <handle>",
// "play <handle> <type> <fromStart>", "stop <handle>", "delete <handle>".
const std::vector<std::string>& KitTestSoundLog();
void KitTestClearSoundLog();
// The attenuation set on a handle in hundredths of a decibel (0 = the file's level).
int KitTestSoundAttenuation(int handle);

// Font look-up as on another machine: 0 fonts as installed, 1 the faces' own font files missing (a
// substitute is asked of fontconfig), 2 no usable font at all. Closes the kit's fonts and forgets lines.
void KitTestSetFontSearch(int search);

// Plain files currently open through the kit's plain-file set.
int KitTestOpenPlainFiles();

// The SDL scancode (as an int) a kit key code is read from; SDL_SCANCODE_UNKNOWN for codes the kit does
// not map.
int KitTestScancodeOf(int keyCode);
// The conversion text is drawn with: code page 932 bytes to UTF-8, a cut trailing lead byte dropped,
// invalid bytes as '?'. Always terminates; returns the length written.
std::size_t KitTestCp932ToUtf8(const char* text, char* out, std::size_t capacity);
