/*
 * Draws into an in-memory RGB image and gives helpers for scaling and blending colours. Pixels are
 * stored row by row from the top, three bytes each. A clip rectangle, at first the whole canvas,
 * limits every write. All drawing goes through either Set or FillRect, and both ignore points
 * outside the clip or the canvas. The curved shapes test each pixel's centre (i+0.5, j+0.5)
 * against the shape.
 */
#include "tools/make_data/canvas.h"

#include <algorithm>
#include <cmath>

namespace {
std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(std::min(255, std::max(0, v)));
}
} // namespace

Rgb Shade(Rgb c, int percent) {
    // Integer scaling that truncates, then clamps; for example r=200 at 150 percent gives 300,
    // which is stored as 255.
    return Rgb{Clamp255(c.r * percent / 100), Clamp255(c.g * percent / 100), Clamp255(c.b * percent / 100)};
}

Rgb Mix(Rgb a, Rgb b, int bShare) {
    // bShare is b's weight out of 256: 0 gives a and 256 gives b. For example 10 and 20 at 128
    // give (1280+2560)/256 = 15.
    bShare = std::min(256, std::max(0, bShare));
    auto mix = [bShare](int x, int y) { return Clamp255((x * (256 - bShare) + y * bShare) / 256); };
    return Rgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb Opaque(Rgb c) {
    // Only the exact colour (0,255,0) changes, to (0,254,0), so a colour passed through here never
    // equals that value.
    if (c.r == 0 && c.g == 255 && c.b == 0) c.g = 254;
    return c;
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * height * 3), clip_{0, 0, width, height} {
    // clip_ is already set to the whole canvas here, so this first fill reaches every pixel.
    FillRect(0, 0, width, height, fill);
}

void Canvas::Set(int x, int y, Rgb c) {
    // Both checks are needed because the clip rectangle may reach outside the canvas.
    if (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

Rgb Canvas::Get(int x, int y) const {
    // Reads outside the canvas return black and do not fail; reads ignore the clip.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
    // Clipped once, then written row by row: the sheets are mostly large filled areas.
    const int x0 = std::max({x, clip_.x, 0});
    const int y0 = std::max({y, clip_.y, 0});
    const int x1 = std::min({x + w, clip_.x + clip_.w, width_});
    const int y1 = std::min({y + h, clip_.y + clip_.h, height_});
    // When w or h is zero or negative, or the rectangle lies wholly outside, y1<=y0 or x1<=x0 and
    // nothing is written.
    for (int j = y0; j < y1; ++j) {
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(j) * width_ + x0) * 3];
        for (int i = x0; i < x1; ++i, p += 3) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

void Canvas::FrameRect(int x, int y, int w, int h, int t, Rgb c) {
    // Four strips t thick: top, bottom, left, right. The corners are written twice, and when t is
    // more than half the size the strips overlap.
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int j = static_cast<int>(std::floor(cy - ry)); j <= static_cast<int>(std::ceil(cy + ry)); ++j) {
        for (int i = static_cast<int>(std::floor(cx - rx)); i <= static_cast<int>(std::ceil(cx + rx)); ++i) {
            const double dx = (i + 0.5 - cx) / rx;
            const double dy = (j + 0.5 - cy) / ry;
            // Tests the pixel centre against the ellipse equation after scaling by the radii;
            // points exactly on the edge are included.
            if (dx * dx + dy * dy <= 1.0) Set(i, j, c);
        }
    }
}

void Canvas::Ring(double cx, double cy, double outer, double inner, Rgb c) {
    if (outer <= 0) return;
    for (int j = static_cast<int>(std::floor(cy - outer)); j <= static_cast<int>(std::ceil(cy + outer));
         ++j) {
        for (int i = static_cast<int>(std::floor(cx - outer)); i <= static_cast<int>(std::ceil(cx + outer));
             ++i) {
            const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
            // Both radii are inclusive; an inner radius of zero or less fills a whole disc.
            if (d <= outer && d >= inner) Set(i, j, c);
        }
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, Rgb c) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // One disc every half pixel of length, at least one step: a 10-pixel line stamps 21 discs, and
    // a zero-length line stamps the same point twice.
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        FillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, thickness / 2, c);
    }
}

void Canvas::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c) {
    const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int j = minY; j <= maxY; ++j) {
        for (int i = minX; i <= maxX; ++i) {
            const double px = i + 0.5;
            const double py = j + 0.5;
            const double a = edge(x0, y0, x1, y1, px, py);
            const double b = edge(x1, y1, x2, y2, px, py);
            const double d = edge(x2, y2, x0, y0, px, py);
            // Accepting all three edge values of one sign, positive or negative, fills the
            // triangle whichever way its corners wind. Zero values let pixels exactly on an edge
            // count as inside.
            if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) Set(i, j, c);
        }
    }
}
