// An RGB picture in memory with the few drawing primitives the stand-in sprites need.
#pragma once
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kKeyGreen = {0, 255, 0}; // the transparent colour of every sheet
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

Rgb Shade(Rgb c, int percent);     // percent of each channel, clamped to 0..255
Rgb Mix(Rgb a, Rgb b, int bShare); // bShare 0..256 of b
// Never pure green: a painted pixel that happened to be (0, 255, 0) would turn transparent.
Rgb Opaque(Rgb c);

struct Rect {
    int x, y, w, h;
};

class Canvas {
  public:
    Canvas(int width, int height, Rgb fill);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; } // RGB, row by row from the top

    void Set(int x, int y, Rgb c);
    Rgb Get(int x, int y) const;
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FrameRect(int x, int y, int w, int h, int thickness, Rgb c);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
    void Ring(double cx, double cy, double outer, double inner, Rgb c);
    void Line(double x0, double y0, double x1, double y1, double thickness, Rgb c);
    void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c);

    // Restricts drawing to a rectangle (a sprite's cell), so no sprite spills into its neighbour.
    void Clip(const Rect& r) { clip_ = r; }
    void Unclip() { clip_ = Rect{0, 0, width_, height_}; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    Rect clip_;
};
