// Fixture files for the kit's loader tests, written byte by byte so no decoder of ours is involved.
#include "tests/support/media_fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/kit_test.h"

namespace {

void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

std::vector<unsigned char> MakeBmp24(int width, int height,
                                     const std::function<std::uint32_t(int, int)>& pixel) {
    // Each BMP row is padded to a multiple of 4 bytes; for example, width 5 gives 15 bytes,
    // rounded up to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    // The size adds the 14-byte file header and the 40-byte info header (54 in all) to the pixel
    // bytes. The pixels start at offset 54.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    // Both resolutions are 2835 pixels per metre.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Rows are written bottom first, as a positive height needs. Each pixel's 0xRRGGBB value is
    // stored blue, green, red.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, row);
            out.push_back(static_cast<unsigned char>(rgb & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 16) & 0xFF));
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<unsigned char> MakeWav16(int sampleRate, int samples) {
    std::vector<unsigned char> out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Mono 16-bit data: the byte rate is sampleRate × 2 and each frame is 2 bytes.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // A square wave that switches between 0x2000 and 0xE000 every 50 samples.
    for (int i = 0; i < samples; ++i) Put16(out, (i / 50) % 2 == 0 ? 0x2000 : 0xE000);
    return out;
}

std::vector<std::uint32_t> CaptureFrameRgb() {
    std::vector<std::uint32_t> frame = KitTestCaptureFrame();
    // The shift drops each pixel's low byte and moves the upper three bytes into the low 24 bits.
    for (std::uint32_t& pixel : frame) pixel >>= 8;
    return frame;
}
