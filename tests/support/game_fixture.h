// Headless game start for scenario tests: a generated data set, the game's own start-up on the
// headless kit, and keys scripted per presented frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/key_codes.h"

// The stand-in data set, generated once per test process into a temporary folder (removed at exit).
const std::string& TestDataDir();

// Headless kit, current directory = TestDataDir(), then the game's start-up up to a new game
// (scene 2, key table initialised, state reset). Per-process leftovers of an earlier run in this
// process (quit flag, music state, scripted input, pump end) are cleared first. False if the kit
// cannot start.
bool StartGameHeadless();
// Ends the kit and returns to the directory the test started in.
void StopGameHeadless();
// The first half of StartGameHeadless, for tests that run RunGame (or ProgramEntry) themselves: the
// headless kit chosen, the data folder current, the leftovers cleared. False if the folder is missing.
bool PrepareGameHeadless();
// Back to the directory the test was in before PrepareGameHeadless.
void ReturnToStartDirectory();

// Frame numbers count presented frames (KitTestPresentedFrames): a key scripted for frame n is held
// when the game polls its input right after presenting frame n. Frame 0 is before the first present.
void ScriptKey(int keyCode, int firstFrame, int lastFrame);
void ScriptPad(int bits, int firstFrame, int lastFrame);
void ClearInputScript();

// PumpMessages reports a closed window once this many more frames have been presented.
void EndAfterFrames(int frames);
// The same, counted from the first presented frame after which the condition holds (checked once per
// presented frame; cleared with the input script).
void EndWhen(bool (*condition)(), int moreFrames);

// Pixels of a captured frame that are not black; -1 when the capture holds no frame, so that a check
// for an empty frame cannot pass on a frame that was never kept.
int CountNonBlackPixels(const std::vector<std::uint32_t>& rgba);
// The same within the box x0 <= x < x1, y0 <= y < y1 of a 640-pixel-wide capture (-1 when the capture
// does not reach the box).
int CountNonBlackPixelsIn(const std::vector<std::uint32_t>& rgba, int x0, int y0, int x1, int y1);
