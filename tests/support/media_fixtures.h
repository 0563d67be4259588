// Small BMP and WAV files made in code, and a scratch folder, for the kit's loader tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A fresh folder under the system's temporary folder, removed with its files when destroyed.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes the bytes to name (relative to the folder, sub-folders made as needed); the full path.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

  private:
    std::string path_;
};
