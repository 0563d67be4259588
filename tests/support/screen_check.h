// Checks of a captured frame the way a player looks at it: a thing is there when its own colours light
// up the box where it belongs. Colours come from the pictures as the kit loaded them, so the checks
// follow the data set rather than any renderer's exact rounding.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

// The box x0 <= x < x1, y0 <= y < y1 of the 640 x 480 screen.
struct ScreenBox {
    int x0, y0, x1, y1;
};

// 0xRRGGBB colours that light a pixel in an image number's picture: neither the transparent key colour
// nor (near) black, which an empty frame shows too. Empty when the number has no picture.
std::set<std::uint32_t> ImageColours(int imageNumber);
// The box an image number covers when drawn unturned with its top-left corner at (x, y).
ScreenBox ImageBox(int imageNumber, int x, int y);
// Pixels of the picture in those colours.
int LitPixels(int imageNumber);
// The box around the picture's pixels in those colours, drawn at (x, y).
ScreenBox OpaqueBox(int imageNumber, int x, int y);

// Pixels in the box of a 640-wide 0xRRGGBBAA capture whose colour is within a small tolerance of one
// of the colours.
int PixelsOfColoursIn(const std::vector<std::uint32_t>& frame, ScreenBox box,
                      const std::set<std::uint32_t>& colours);
// Pixels in the box bright enough on every channel to be white text.
int WhitePixelsIn(const std::vector<std::uint32_t>& frame, ScreenBox box);
// A colour drawn with alpha blending at the given opacity (0..255) over black.
std::uint32_t BlendedOverBlack(std::uint32_t rgb, int opacity);
// The colours of a set minus those of another.
std::set<std::uint32_t> ColoursExcept(std::set<std::uint32_t> colours, const std::set<std::uint32_t>& other);
