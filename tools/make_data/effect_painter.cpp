#include "tools/make_data/sprite_painter.h"

#include <cmath>

namespace {
constexpr double kTau = 6.283185307179586;
} // namespace

void PaintShot(Canvas& c, const Rect& cell, int kind) {
    c.Clip(cell);
    const double cx = cell.x + cell.w / 2.0;
    const double cy = cell.y + cell.h / 2.0;
    switch (kind) {
    case 0: // the ordinary player shot: a bright bolt pointing right (shots turn to their aim)
        c.FillEllipse(cx, cy, 12, 5, {255, 200, 40});
        c.FillEllipse(cx + 2, cy, 8, 3, {255, 255, 200});
        break;
    case 1: // unused blue bolt
        c.FillEllipse(cx, cy, 12, 5, {60, 120, 255});
        c.FillEllipse(cx + 2, cy, 8, 3, {200, 220, 255});
        break;
    case 2: // a big violet orb
        c.FillEllipse(cx, cy, 14, 14, {150, 60, 230});
        c.FillEllipse(cx, cy, 9, 9, {210, 160, 255});
        c.FillEllipse(cx - 3, cy - 3, 3, 3, kWhite);
        break;
    case 3: // the muzzle flash: an orange star
        for (int k = 0; k < 8; ++k) {
            const double a = k * kTau / 8;
            const double r = (k % 2) ? 9 : 15;
            c.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 4, {255, 150, 30});
        }
        c.FillEllipse(cx, cy, 6, 6, {255, 240, 160});
        break;
    case 4: // a wide crescent blade facing right
        c.FillEllipse(cx, cy, 14, 14, {40, 160, 230});
        c.FillEllipse(cx + 2, cy, 11, 12, {190, 240, 255});
        c.FillEllipse(cx - 7, cy, 12, 15, kKeyGreen);
        break;
    case 5: // enemy bullet of type 1: a red orb with a dark rim
        c.FillEllipse(cx, cy, 8, 8, {60, 0, 0});
        c.FillEllipse(cx, cy, 7, 7, {240, 40, 40});
        c.FillEllipse(cx - 2, cy - 2, 3, 3, {255, 200, 200});
        break;
    default: // enemy bullet of type 2: a magenta diamond
        c.FillTriangle(cx, cy - 10, cx - 7, cy, cx + 7, cy, {230, 40, 220});
        c.FillTriangle(cx, cy + 10, cx - 7, cy, cx + 7, cy, {230, 40, 220});
        c.FillTriangle(cx, cy - 5, cx - 3, cy, cx + 3, cy, {255, 200, 255});
        break;
    }
    c.Unclip();
}

void PaintEffectFrame(Canvas& c, const Rect& cell, int family, int frame, int frames) {
    c.Clip(cell);
    const double cx = cell.x + cell.w / 2.0;
    const double cy = cell.y + cell.h / 2.0;
    const double half = cell.w < cell.h ? cell.w / 2.0 : cell.h / 2.0;
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0; // 0 first .. 1 last
    const int fade = static_cast<int>(100 - 70 * t);                               // darker as it ends
    switch (family) {
    case 0: { // a fiery burst: grows, then fades to smoke
        const double r = half * (0.3 + 0.65 * t);
        c.FillEllipse(cx, cy, r, r, Shade({230, 80, 20}, fade));
        c.FillEllipse(cx, cy, r * 0.7, r * 0.7, Shade({255, 170, 40}, fade));
        if (t < 0.7) c.FillEllipse(cx, cy, r * 0.4, r * 0.4, {255, 250, 200});
        for (int k = 0; k < 6; ++k) {
            const double a = k * kTau / 6 + frame * 0.4;
            c.FillEllipse(cx + r * 0.8 * std::cos(a), cy + r * 0.8 * std::sin(a), r * 0.25, r * 0.25,
                          Shade({200, 60, 20}, fade));
        }
        break;
    }
    case 1: { // sparks flying apart
        const double r = half * (0.25 + 0.7 * t);
        for (int k = 0; k < 8; ++k) {
            const double a = k * kTau / 8 + 0.2;
            c.Line(cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), cx + r * std::cos(a),
                   cy + r * std::sin(a), 3, Shade({255, 240, 120}, fade));
        }
        c.FillEllipse(cx, cy, half * 0.3 * (1 - t) + 1, half * 0.3 * (1 - t) + 1, {255, 255, 230});
        break;
    }
    case 2: { // a blue shock ring widening and thinning
        const double r = half * (0.2 + 0.75 * t);
        const double width = half * 0.35 * (1 - t) + 2;
        c.Ring(cx, cy, r, r - width, Shade({80, 170, 255}, fade));
        c.Ring(cx, cy, r - width * 0.3, r - width * 0.6, Shade({220, 240, 255}, fade));
        break;
    }
    case 3: { // a green swirl (a design the game does not show)
        for (int k = 0; k < 12; ++k) {
            const double a = k * kTau / 12 + frame;
            const double r = half * (0.2 + 0.06 * k);
            c.FillEllipse(cx + r * std::cos(a), cy + r * std::sin(a), 3, 3, {80, 220, 120});
        }
        break;
    }
    default: { // a violet pulse (a design the game does not show)
        const double r = half * (0.3 + 0.6 * t);
        c.Ring(cx, cy, r, r * 0.6, Shade({180, 80, 230}, fade));
        break;
    }
    }
    c.Unclip();
}
