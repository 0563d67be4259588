// Small BMP and WAV files made in code, and frame captures, for the kit's tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

// A bottom-up 24-bit BMP; pixel(x, y) gives 0xRRGGBB with y counted from the top.
std::vector<unsigned char> MakeBmp24(int width, int height,
                                     const std::function<std::uint32_t(int, int)>& pixel);
// A 16-bit mono PCM WAV of the given number of samples (a square wave).
std::vector<unsigned char> MakeWav16(int sampleRate, int samples);

// The last presented frame of the headless kit as 0xRRGGBB pixels, 640 to a row.
std::vector<std::uint32_t> CaptureFrameRgb();
// The pixel at (x, y) of such a frame.
inline std::uint32_t PixelAt(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[y * 640 + x];
}
