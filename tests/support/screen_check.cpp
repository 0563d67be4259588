/*
 * Checks captured 640 x 480 frames against the pictures the kit loaded. Picture fetches an image
 * number's pixels through ImageTable, and the exported checks derive colour sets, lit-pixel counts
 * and boxes from them, then count matching frame pixels inside a box. Both frames and pictures
 * hold 0xRRGGBBAA, so every comparison first shifts off the alpha byte and works on 0xRRGGBB.
 */
#include "tests/support/screen_check.h"

#include <algorithm>
#include <cstdlib>

#include "game/image_table.h"
#include "platform/media/kit_test.h"

namespace {

// Pixels of this colour are the transparent key and never count as part of a picture.
constexpr std::uint32_t kKeyGreen = 0x00FF00;
// Nearest-pixel drawing keeps colours, but a renderer may round a channel by a step or two.
constexpr int kTolerance = 4;

std::vector<std::uint32_t> Picture(int imageNumber, int* width, int* height) {
    *width = *height = 0;
    // Out-of-range numbers and table slots of zero or less mean no picture: the result is empty
    // and width and height stay 0, so callers get empty sets, zero counts and zero-sized boxes.
    if (imageNumber < 0 || imageNumber >= kImageTableSize || ImageTable[imageNumber] <= 0) return {};
    return KitTestCaptureImage(ImageTable[imageNumber], width, height);
}

bool Opaque(std::uint32_t rgba) {
    // A pixel with alpha 0 or in the key colour is treated as not drawn.
    return (rgba & 0xFF) != 0 && (rgba >> 8) != kKeyGreen;
}

// Black is what an empty frame shows: a picture's black pixels cannot tell that it was drawn.
bool Lit(std::uint32_t rgba) {
    // The mask drops the alpha byte and the low three bits of each channel. So 0x070707FF still
    // counts as black, while 0x080000FF is lit.
    return Opaque(rgba) && (rgba & 0xF8F8F800u) != 0;
}

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        // Every channel may differ by at most kTolerance. For example, 0x102030 and 0x142034 are
        // near (each channel off by 4 at most), but 0x102030 and 0x152030 are not (red is off by
        // 5).
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > kTolerance) return false;
    }
    return true;
}

template <typename Count> int CountIn(const std::vector<std::uint32_t>& frame, ScreenBox box, Count count) {
    // A capture shorter than a full screen counts nothing rather than reading past its end. The
    // box is clipped to the screen, so a box partly off-screen counts only its visible pixels, and
    // an inverted box counts nothing.
    if (frame.size() < 640u * 480u) return 0;
    int n = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, 480); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, 640); ++x)
            n += count(frame[y * 640 + x] >> 8) ? 1 : 0;
    }
    return n;
}

} // namespace

std::set<std::uint32_t> ImageColours(int imageNumber) {
    int w = 0, h = 0;
    std::set<std::uint32_t> colours;
    for (std::uint32_t p : Picture(imageNumber, &w, &h)) {
        // Colours are kept as 0xRRGGBB, the form the frame counting compares against.
        if (Lit(p)) colours.insert(p >> 8);
    }
    return colours;
}

ScreenBox ImageBox(int imageNumber, int x, int y) {
    int w = 0, h = 0;
    // Only the size is used, so an image with no picture gives an empty box at (x, y).
    Picture(imageNumber, &w, &h);
    return ScreenBox{x, y, x + w, y + h};
}

int LitPixels(int imageNumber) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = Picture(imageNumber, &w, &h);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), Lit));
}

ScreenBox OpaqueBox(int imageNumber, int x, int y) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = Picture(imageNumber, &w, &h);
    // The box starts inverted, so the first lit pixel sets all four edges. For example, lit pixels
    // at (2,3) and (5,1) give {2,1,6,4}. With no lit pixel the box keeps x0 > x1, which counts
    // nothing.
    ScreenBox box = {w, h, 0, 0};
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (!Lit(pixels[py * w + px])) continue;
            box = {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px + 1),
                   std::max(box.y1, py + 1)};
        }
    }
    return ScreenBox{x + box.x0, y + box.y0, x + box.x1, y + box.y1};
}

int PixelsOfColoursIn(const std::vector<std::uint32_t>& frame, ScreenBox box,
                      const std::set<std::uint32_t>& colours) {
    return CountIn(frame, box, [&](std::uint32_t rgb) {
        // Exact membership is a cheap set lookup, so only misses pay for the linear scan with
        // Near.
        if (colours.count(rgb) != 0) return true;
        return std::any_of(colours.begin(), colours.end(), [rgb](std::uint32_t c) { return Near(rgb, c); });
    });
}

int WhitePixelsIn(const std::vector<std::uint32_t>& frame, ScreenBox box) {
    return CountIn(frame, box, [](std::uint32_t rgb) {
        // Every channel must be at least 200, so 0xC8C8C8 counts, but any colour with one channel
        // below 200 does not.
        return Channel(rgb, 0) >= 200 && Channel(rgb, 8) >= 200 && Channel(rgb, 16) >= 200;
    });
}

std::uint32_t BlendedOverBlack(std::uint32_t rgb, int opacity) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= static_cast<std::uint32_t>(Channel(rgb, shift) * opacity / 255) << shift;
    return out;
}

std::set<std::uint32_t> ColoursExcept(std::set<std::uint32_t> colours, const std::set<std::uint32_t>& other) {
    // The first set is taken by value and the erasing works on that copy, so the caller's set is
    // untouched.
    for (std::uint32_t c : other) colours.erase(c);
    return colours;
}
