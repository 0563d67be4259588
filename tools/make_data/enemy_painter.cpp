/*
 * Paints the enemy and field-object sprites: walking minions in three designs, the spawner gate,
 * the guard and its glow, the switch, the barrier and the goal crystal. Each function clips to its
 * cell, draws fixed-offset shapes back to front, and unclips. For outlines it lays a dark shape
 * one pixel larger under each coloured one. The offsets assume cells of set sizes.
 */
#include "tools/make_data/sprite_painter.h"

#include <cmath>

namespace {
const Rgb kOutline = {20, 20, 28};
} // namespace

// The minion cell is 32 px wide (centre at cell.x + 16) and about 46 px tall. viewRow 0 is the
// front, 1 the side facing left, and any other value the back. frame steps as for characters, but
// odd frames drop the figure one pixel instead of lifting it.
void PaintMinion(Canvas& c, const Rect& cell, int design, int viewRow, int frame) {
    // Design 0 a grey goblin, 1 a red horned imp (the fast one), 2 a purple one-eyed blob.
    static const Rgb kBodies[3] = {{130, 140, 120}, {210, 50, 40}, {130, 60, 170}};
    // The colour comes from design % 3, while the shape tests design == 1 and design == 2
    // directly.
    const Rgb body = kBodies[design % 3];
    c.Clip(cell);
    const int cx = cell.x + 16;
    const int step = frame == 1 ? 1 : (frame == 3 ? -1 : 0);
    const int top = cell.y + ((frame % 2) ? 1 : 0);
    // Feet.
    if (viewRow == 1) {
        c.FillRect(cx - 6 + step * 4, top + 40, 6, 6, kOutline);
        // A share above 100 brightens the outline colour, which sets the far foot apart.
        c.FillRect(cx + 1 - step * 4, top + 40, 6, 6, Shade(kOutline, 150));
    } else {
        c.FillRect(cx - 8, top + 40 + step, 6, 6, kOutline);
        c.FillRect(cx + 2, top + 40 - step, 6, 6, kOutline);
    }
    if (design == 2) {
        c.FillEllipse(cx, top + 30, 14, 13, kOutline);
        c.FillEllipse(cx, top + 30, 13, 12, body);
        // The design 2 blob is a round body with a 130% lighter patch on top and no separate head.
        c.FillEllipse(cx, top + 25, 9, 6, Shade(body, 130));
    } else {
        c.FillRect(cx - 10, top + 22, 20, 20, kOutline);
        c.FillRect(cx - 9, top + 23, 18, 18, body);
        c.FillEllipse(cx, top + 16, 10, 9, kOutline);
        c.FillEllipse(cx, top + 16, 9, 8, body);
        if (design == 1) {
            // Design 1 gets pale horns; every other non-blob design gets ears in the body colour.
            c.FillTriangle(cx - 9, top + 11, cx - 4, top + 9, cx - 10, top + 1, {250, 230, 200});
            c.FillTriangle(cx + 9, top + 11, cx + 4, top + 9, cx + 10, top + 1, {250, 230, 200});
        } else {
            c.FillTriangle(cx - 9, top + 14, cx - 16, top + 10, cx - 8, top + 18, body); // ears
            c.FillTriangle(cx + 9, top + 14, cx + 16, top + 10, cx + 8, top + 18, body);
        }
    }
    // Eyes show the way it walks; none from behind.
    const int eyeY = design == 2 ? top + 26 : top + 15;
    const Rgb eye = {255, 240, 60};
    // In row 1 the eyes sit left of centre so that the side view faces left; the blob has one
    // large eye.
    if (viewRow == 0) {
        if (design == 2) {
            c.FillEllipse(cx, eyeY, 5, 5, kWhite);
            c.FillEllipse(cx, eyeY + 1, 2, 2, kOutline);
        } else {
            c.FillRect(cx - 5, eyeY, 3, 3, eye);
            c.FillRect(cx + 2, eyeY, 3, 3, eye);
        }
    } else if (viewRow == 1) {
        if (design == 2) {
            c.FillEllipse(cx - 7, eyeY, 4, 4, kWhite);
            c.FillEllipse(cx - 9, eyeY + 1, 2, 2, kOutline);
        } else {
            c.FillRect(cx - 8, eyeY, 3, 3, eye);
        }
    } else {
        c.FillRect(cx - 3, (design == 2 ? top + 22 : top + 12), 6, 2, Shade(body, 60)); // the back seam
    }
    c.Unclip();
}

void PaintSpawner(Canvas& c, const Rect& cell) {
    // A dark gate with a glowing core from which minions come.
    c.Clip(cell);
    // The spawner cell is 128 px with its centre at 64. Eight spokes 45 degrees apart come first,
    // then a ring and a core that brightens toward the middle.
    const double cx = cell.x + 64;
    const double cy = cell.y + 64;
    c.FillEllipse(cx, cy, 62, 62, kOutline);
    c.FillEllipse(cx, cy, 58, 58, {70, 50, 80});
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        c.Line(cx, cy, cx + 56 * std::cos(a), cy + 56 * std::sin(a), 4, {110, 80, 120});
    }
    c.Ring(cx, cy, 40, 34, {200, 60, 60});
    c.FillEllipse(cx, cy, 24, 24, {140, 20, 30});
    c.FillEllipse(cx, cy, 14, 14, {255, 120, 60});
    c.FillEllipse(cx, cy, 6, 6, {255, 240, 180});
    c.Unclip();
}

void PaintGuard(Canvas& c, const Rect& cell) {
    // A stone sentry with a shield.
    c.Clip(cell);
    const int cx = cell.x + 16;
    // The guard is 32 px wide and about 48 px tall: a base slab, body, head and red visor, then a
    // shield on the left with a 1 px gold frame.
    c.FillRect(cx - 12, cell.y + 40, 24, 8, {60, 60, 64});
    c.FillRect(cx - 9, cell.y + 16, 18, 26, kOutline);
    c.FillRect(cx - 8, cell.y + 17, 16, 24, {150, 150, 140});
    c.FillEllipse(cx, cell.y + 11, 8, 8, kOutline);
    c.FillEllipse(cx, cell.y + 11, 7, 7, {170, 170, 160});
    c.FillRect(cx - 5, cell.y + 9, 10, 3, {230, 60, 40}); // visor slit
    c.FillRect(cx - 14, cell.y + 20, 10, 16, {60, 90, 170});
    c.FrameRect(cx - 14, cell.y + 20, 10, 16, 1, {230, 210, 80});
    c.Unclip();
}

void PaintGuardGlow(Canvas& c, const Rect& cell) {
    c.Clip(cell);
    const double cx = cell.x + 32;
    const double cy = cell.y + 32;
    // Only the three rings are painted; the rest of the 64 px cell is left as it was.
    c.Ring(cx, cy, 30, 24, {250, 220, 80});
    c.Ring(cx, cy, 22, 19, {255, 250, 170});
    c.Ring(cx, cy, 16, 14, {250, 200, 60});
    c.Unclip();
}

void PaintSwitch(Canvas& c, const Rect& cell) {
    c.Clip(cell);
    c.FillRect(cell.x + 4, cell.y + 4, 56, 56, kOutline);
    c.FillRect(cell.x + 6, cell.y + 6, 52, 52, {70, 90, 130});
    c.FrameRect(cell.x + 10, cell.y + 10, 44, 44, 2, {160, 180, 220});
    c.FillEllipse(cell.x + 32, cell.y + 32, 15, 15, kOutline);
    c.FillEllipse(cell.x + 32, cell.y + 32, 13, 13, {60, 200, 250});
    c.FillEllipse(cell.x + 28, cell.y + 28, 5, 5, {200, 250, 255});
    c.Unclip();
}

void PaintBarrier(Canvas& c, const Rect& cell) {
    // Posts with crackling bars between them.
    c.Clip(cell);
    // Posts 10 px wide stand at both edges of the 64 px cell, with bars filling the 44 px between
    // them.
    c.FillRect(cell.x, cell.y + 4, 10, 56, {80, 80, 90});
    c.FillRect(cell.x + 54, cell.y + 4, 10, 56, {80, 80, 90});
    for (int k = 0; k < 5; ++k) {
        // Five bars sit 11 px apart, at y offsets 10, 21, 32, 43 and 54, and their colour
        // alternates bar by bar.
        const int y = cell.y + 10 + 11 * k;
        for (int x = 10; x < 54; x += 4) {
            // The wobble cycles -1, 0, +1 along a bar and shifts one step per bar: at k = 0 and x
            // = 10 it is (2 + 0) % 3 - 1 = 1.
            const int wobble = ((x / 4 + k) % 3) - 1;
            c.FillRect(cell.x + x, y + wobble, 4, 3, k % 2 ? Rgb{120, 240, 255} : Rgb{220, 255, 255});
        }
    }
    c.Unclip();
}

void PaintGoal(Canvas& c, const Rect& cell) {
    // A golden crystal on a pedestal.
    c.Clip(cell);
    const int cx = cell.x + 32;
    // The pedestal comes first, then the crystal: two triangle pairs meeting at cell.y + 40,
    // lighter above and darker below, with a highlight on the upper left.
    c.FillRect(cell.x + 8, cell.y + 78, 48, 16, kOutline);
    c.FillRect(cell.x + 10, cell.y + 80, 44, 12, {120, 100, 80});
    c.FillTriangle(cx, cell.y + 2, cx - 22, cell.y + 40, cx + 22, cell.y + 40, kOutline);
    c.FillTriangle(cx, cell.y + 78, cx - 22, cell.y + 40, cx + 22, cell.y + 40, kOutline);
    c.FillTriangle(cx, cell.y + 6, cx - 19, cell.y + 40, cx + 19, cell.y + 40, {250, 210, 60});
    c.FillTriangle(cx, cell.y + 75, cx - 19, cell.y + 40, cx + 19, cell.y + 40, {220, 160, 30});
    c.FillTriangle(cx, cell.y + 10, cx - 8, cell.y + 38, cx, cell.y + 38, {255, 250, 200});
    c.Unclip();
}
