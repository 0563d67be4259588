/*
 * Paints the interface images. PaintInterfaceImage picks each one by number, branching on fixed
 * numbers and ranges, and sends any other number to PaintPlaceholder. The helpers draw title art,
 * bars, framed panels, digits, items and banners, mostly with the pixel font. Where text could run
 * past its rect, it is drawn between Clip and Unclip.
 */
#include "tools/make_data/sprite_painter.h"

#include <cstdio>

#include "tools/make_data/pixel_font.h"

namespace {

const Rgb kNavy = {24, 32, 80};
const Rgb kPanel = {40, 40, 56};
const Rgb kEdge = {200, 200, 220};

// Centres by halving the spare width and height. Integer division drops an odd pixel, and text
// wider than r gets a negative margin and starts left of r.x.
void CentreText(Canvas& c, const Rect& r, const char* text, int scale, Rgb colour, int outline) {
    const int w = PixelTextWidth(text, scale);
    DrawPixelText(c, r.x + (r.w - w) / 2, r.y + (r.h - kGlyphHeight * scale) / 2, text, scale, colour,
                  outline);
}

void PaintTitleLogo(Canvas& c, const Rect& r) {
    const char* kName = "QUILLMARCH";
    const int scale = 10;
    const int x = r.x + (r.w - PixelTextWidth(kName, scale)) / 2;
    const int y = r.y + 110;
    // A drop shadow, a dark outline, gold letters with a lighter upper half.
    DrawPixelText(c, x + 6, y + 6, kName, scale, {40, 20, 10});
    DrawPixelText(c, x, y, kName, scale, {230, 160, 30}, 2, {60, 30, 10});
    c.Clip(Rect{r.x, y, r.w, 3 * scale});
    DrawPixelText(c, x, y, kName, scale, {255, 225, 120});
    c.Unclip();
    c.Clip(r);
    const char* kLine = "A SHOOTING SHOW IN SEVEN STAGES";
    DrawPixelText(c, r.x + (r.w - PixelTextWidth(kLine, 3)) / 2, y + 100, kLine, 3, kWhite, 1);
    c.Unclip();
}

void PaintTitleBackground(Canvas& c, const Rect& r) {
    // A seamless diamond lattice: the tile repeats without a visible seam.
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            // The pattern repeats every 64 px, and d is the distance from the tile centre. The Mix
            // share d * 8 goes from 0 at the centre to 256 at d = 32, so the tile shades from dark
            // to light, and d = 31 or 32 draws the lattice line.
            const int dx = (x % 64) - 32;
            const int dy = (y % 64) - 32;
            const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            Rgb colour = Mix({20, 30, 70}, {40, 60, 120}, d * 8);
            if (d == 31 || d == 32) colour = {70, 90, 160};
            c.Set(r.x + x, r.y + y, colour);
        }
    }
}

void PaintBar(Canvas& c, const Rect& r, Rgb colour) {
    c.FillRect(r.x, r.y, r.w, r.h, Shade(colour, 40));
    for (int y = 2; y < r.h - 2; ++y) {
        // Rows 2 to h - 3 go over a darker base. In the upper half the white share falls by 20 per
        // row: 60 at y = 2, 40 at 3, 20 at 4, 0 at 5. Opaque keeps every row from turning into the
        // key green.
        c.FillRect(r.x + 1, r.y + y, r.w - 2, 1, Opaque(Mix(colour, kWhite, y < r.h / 2 ? 100 - y * 20 : 0)));
    }
}

void PaintFramedPanel(Canvas& c, const Rect& r, Rgb fill, Rgb edge, int thickness) {
    c.FillRect(r.x, r.y, r.w, r.h, fill);
    c.FrameRect(r.x, r.y, r.w, r.h, thickness, edge);
}

void PaintDigit(Canvas& c, const Rect& r, int digit, Rgb colour) {
    c.Clip(r);
    // digit must be 0..9 to give a single numeral.
    const char text[2] = {static_cast<char>('0' + digit), '\0'};
    CentreText(c, r, text, 5, colour, 2);
    c.Unclip();
}

void PaintItem(Canvas& c, const Rect& r, int kind) {
    c.Clip(r);
    const double cx = r.x + 16;
    const double cy = r.y + 16;
    // kind 1 is a coin, kind 2 a heart, and any other kind a star made of two triangles.
    if (kind == 1) { // coin
        c.FillEllipse(cx, cy, 12, 12, {120, 90, 10});
        c.FillEllipse(cx, cy, 10, 10, {250, 210, 50});
        c.FillRect(r.x + 15, r.y + 9, 3, 14, {160, 120, 20});
    } else if (kind == 2) { // heart
        c.FillEllipse(cx - 5, cy - 3, 7, 7, {220, 30, 60});
        c.FillEllipse(cx + 5, cy - 3, 7, 7, {220, 30, 60});
        c.FillTriangle(cx - 12, cy, cx + 12, cy, cx, cy + 12, {220, 30, 60});
    } else { // star
        c.FillTriangle(cx, cy - 13, cx - 11, cy + 9, cx + 11, cy + 9, {250, 230, 60});
        c.FillTriangle(cx, cy + 12, cx - 12, cy - 5, cx + 12, cy - 5, {250, 230, 60});
    }
    c.Unclip();
}

void PaintBanner(Canvas& c, const Rect& r, const char* text, Rgb colour) {
    c.Clip(r);
    CentreText(c, r, text, 5, colour, 3);
    c.Unclip();
}

} // namespace

void PaintInterfaceImage(Canvas& c, const Rect& r, int n) {
    char label[16];
    if (n == 1) {
        PaintTitleBackground(c, r);
        CentreText(c, r, "QUILLMARCH", 6, kWhite, 2);
    } else if (n == 2) {
        PaintTitleLogo(c, r);
    } else if (n == 3) {
        PaintTitleBackground(c, r);
    } else if (n == 10 || n == 11) {
        PaintFramedPanel(c, r, kPanel, kEdge, 1);
    } else if (n >= 12 && n <= 15) {
        static const Rgb kBars[4] = {{60, 220, 80}, {60, 120, 240}, {240, 200, 40}, {160, 160, 160}};
        PaintBar(c, r, kBars[n - 12]);
    } else if (n == 16) {
        PaintFramedPanel(c, r, kPanel, kEdge, 2);
        c.FillRect(r.x + 8, r.y + 4, 16, 56, {10, 10, 20}); // the slot the gauge fills
    } else if (n == 17) {
        PaintFramedPanel(c, r, {40, 200, 240}, {150, 240, 255}, 1);
    } else if (n == 21) {
        PaintFramedPanel(c, r, {250, 250, 200}, kWhite, 1);
    } else if (n >= 18 && n <= 20) {
        PaintFramedPanel(c, r, kPanel, kEdge, 2);
        c.FillRect(r.x + 24, r.y + 8, 100, 16, {10, 10, 20}); // the slot of the hit-point bar
        DrawPixelText(c, r.x + 5, r.y + 12, "HP", 1, kWhite);
    } else if (n == 22) {
        PaintFramedPanel(c, r, kNavy, kWhite, 3);
        c.FrameRect(r.x + 6, r.y + 6, r.w - 12, r.h - 12, 1, {120, 140, 200});
    } else if (n == 23) {
        c.FillRect(r.x, r.y, r.w, r.h, kNavy);
    } else if (n == 24) {
        c.Clip(r);
        c.FillTriangle(r.x + 6, r.y + 4, r.x + 6, r.y + 28, r.x + 28, r.y + 16, {60, 30, 0});
        c.FillTriangle(r.x + 8, r.y + 8, r.x + 8, r.y + 24, r.x + 24, r.y + 16, {255, 220, 40});
        c.Unclip();
    } else if (n >= 31 && n <= 38) {
        PaintFramedPanel(c, r, kNavy, kEdge, 2);
    } else if (n == 39) {
        c.FillRect(r.x, r.y, r.w, r.h, {90, 20, 30});
    } else if (n >= 41 && n <= 45) {
        c.FillRect(r.x, r.y, r.w, r.h, {120, 120, 140});
    } else if (n >= 46 && n <= 48) {
        // 46..48 map to item kinds 1..3.
        PaintItem(c, r, n - 45);
    } else if (n >= 50 && n <= 61) {
        c.FillRect(r.x, r.y, r.w, r.h, {30, 30, 40});
        // (n - 50) % 10 labels 50..59 as 0..9, then 60 as "0" and 61 as "1".
        std::snprintf(label, sizeof label, "%d", (n - 50) % 10);
        c.Clip(r);
        DrawPixelText(c, r.x + 1, r.y + 4, label, 1, kWhite);
        c.Unclip();
    } else if (n == 62) {
        PaintFramedPanel(c, r, {30, 30, 40}, kEdge, 1);
    } else if (n >= 70 && n <= 79) {
        // 70..79 are white digits and 80..89 orange ones, each showing n minus the range start.
        PaintDigit(c, r, n - 70, kWhite);
    } else if (n >= 80 && n <= 89) {
        PaintDigit(c, r, n - 80, {255, 170, 40});
    } else if (n >= 91 && n <= 98) {
        static const Rgb kBuffs[8] = {{220, 60, 60},  {60, 140, 230}, {60, 200, 90},  {230, 200, 50},
                                      {180, 80, 220}, {240, 130, 40}, {60, 200, 200}, {200, 200, 200}};
        // Eight coloured tiles, numbered 1..8 by n - 90.
        PaintFramedPanel(c, r, kBuffs[n - 91], kWhite, 2);
        std::snprintf(label, sizeof label, "%d", n - 90);
        c.Clip(r);
        CentreText(c, r, label, 3, kWhite, 1);
        c.Unclip();
    } else if (n >= 301 && n <= 307) {
        PaintFramedPanel(c, r, kPanel, {120, 120, 140}, 1);
    } else if (n == 311) {
        // Banners use scale 5 with a 3 px outline and are clipped to their rect.
        PaintBanner(c, r, "BARRIER RELEASED", {120, 230, 255});
    } else if (n == 312) {
        PaintBanner(c, r, "SPAWNER DOWN", {255, 200, 60});
    } else if (n == 313) {
        PaintBanner(c, r, "STAGE CLEAR", {255, 255, 120});
    } else if (n == 351) {
        c.FillRect(r.x, r.y, r.w, r.h, {30, 20, 50});
    } else if (n == 409) {
        c.Clip(r);
        c.Line(r.x + 4, r.y + 4, r.x + 27, r.y + 27, 5, {230, 20, 20});
        c.Line(r.x + 27, r.y + 4, r.x + 4, r.y + 27, 5, {230, 20, 20});
        c.Unclip();
    } else {
        PaintPlaceholder(c, r, n);
    }
}
