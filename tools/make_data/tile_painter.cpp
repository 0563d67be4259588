#include "tools/make_data/sprite_painter.h"

#include <cstdio>

#include "tools/make_data/pixel_font.h"
#include "tools/make_data/tile_layout.h"

namespace {

// A small deterministic hash for speckles, so every run paints the same pixels.
unsigned Hash(unsigned a, unsigned b, unsigned c) {
    // Mixes three values with unsigned wraparound, so speckle positions depend only on the cell
    // and the loop index.
    unsigned h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

struct KindColours {
    Rgb base;
    Rgb detail;
};

// Indexed by TileKind, in the order of its 16 enumerators: a base colour and a detail colour each.
constexpr KindColours kKinds[16] = {
    {{70, 150, 60}, {100, 190, 80}},    {{70, 150, 60}, {240, 220, 90}},   {{140, 100, 60}, {110, 80, 50}},
    {{220, 200, 130}, {200, 180, 110}}, {{130, 130, 125}, {100, 100, 98}}, {{40, 90, 190}, {120, 170, 240}},
    {{150, 60, 50}, {90, 40, 35}},      {{90, 85, 80}, {60, 55, 52}},      {{235, 240, 245}, {200, 210, 225}},
    {{160, 210, 235}, {220, 240, 250}}, {{90, 40, 35}, {230, 90, 30}},     {{160, 110, 60}, {120, 80, 40}},
    {{200, 200, 200}, {90, 90, 110}},   {{60, 110, 70}, {90, 140, 80}},    {{110, 120, 135}, {70, 75, 90}},
    {{40, 100, 40}, {25, 70, 25}},
};

// Rows are 8 pixels apart, and odd rows start 8 pixels to the left. Bricks are 15 x 7, leaving
// 1-pixel mortar lines. x0 and x1 trim a brick to the rect's width, so the first brick of an odd
// row covers pixels 0..6. Heights are not trimmed here.
void PaintBricks(Canvas& c, const Rect& r, Rgb brick, Rgb mortar) {
    c.FillRect(r.x, r.y, r.w, r.h, mortar);
    for (int y = 0; y < r.h; y += 8) {
        const int shift = (y / 8) % 2 ? 8 : 0;
        for (int x = -shift; x < r.w; x += 16) {
            const int x0 = x < 0 ? 0 : x;
            const int x1 = x + 15 > r.w ? r.w : x + 15;
            c.FillRect(r.x + x0, r.y + y, x1 - x0, 7, brick);
        }
    }
}

} // namespace

void PaintTile(Canvas& c, const Rect& cell, int sheetIndex, int column, int row) {
    const TileKind kind = KindOfCell(sheetIndex, row);
    const KindColours& k = kKinds[kind];
    // Each column is a slightly different shade so neighbouring tiles of one kind vary.
    const Rgb base = Opaque(Shade(k.base, 92 + (column * 37 + row * 11) % 17));
    const Rgb detail = Opaque(k.detail);
    c.Clip(cell);
    c.FillRect(cell.x, cell.y, 32, 32, base);
    // Unique per cell, since row * 16 + column stays below 256 and each sheet adds 1000.
    const unsigned seed = static_cast<unsigned>(sheetIndex * 1000 + row * 16 + column);
    switch (kind) {
    case kBrickWall:
    case kMetalWall:
        PaintBricks(c, cell, base, detail);
        if (kind == kMetalWall) c.FrameRect(cell.x, cell.y, 32, 32, 2, Shade(base, 130));
        break;
    case kRockWall:
    case kHedge:
        for (int i = 0; i < 7; ++i) {
            const unsigned h = Hash(seed, i, 7);
            // Different bit ranges of one hash give each blob its x, y and two radii.
            c.FillEllipse(cell.x + h % 32, cell.y + (h >> 8) % 32, 5 + (h >> 16) % 4, 4 + (h >> 20) % 4,
                          detail);
        }
        c.FrameRect(cell.x, cell.y, 32, 32, 1, Shade(base, 60));
        break;
    case kWater:
    case kIce:
        for (int i = 0; i < 4; ++i) {
            const unsigned h = Hash(seed, i, 3);
            const int y = cell.y + 4 + 8 * i + static_cast<int>(h % 3);
            c.FillRect(cell.x + static_cast<int>(h >> 4) % 12, y, 10 + static_cast<int>(h >> 8) % 8, 2,
                       detail);
        }
        break;
    case kPlanks:
        for (int y = 0; y < 32; y += 8) c.FillRect(cell.x, cell.y + y, 32, 1, detail);
        c.FillRect(cell.x + (column * 7) % 28 + 2, cell.y + 2, 1, 5, detail);
        break;
    case kCheckerFloor:
        c.FillRect(cell.x, cell.y, 16, 16, detail);
        c.FillRect(cell.x + 16, cell.y + 16, 16, 16, detail);
        break;
    case kStoneFloor:
        c.FrameRect(cell.x, cell.y, 32, 32, 1, detail);
        c.FillRect(cell.x + 16, cell.y, 1, 16, detail);
        c.FillRect(cell.x, cell.y + 16, 32, 1, detail);
        break;
    default: // grass, flowers, dirt, sand, snow, ember rock, moss: speckles
        for (int i = 0; i < 14; ++i) {
            const unsigned h = Hash(seed, i, 1);
            const int x = cell.x + static_cast<int>(h % 31);
            const int y = cell.y + static_cast<int>((h >> 8) % 31);
            if (kind == kFlowers && i % 4 == 0) {
                c.FillRect(x, y, 3, 3, detail);
                c.Set(x + 1, y + 1, {250, 120, 160});
            } else {
                c.FillRect(x, y, (kind == kGrass || kind == kMoss) ? 1 : 2, 2,
                           kind == kFlowers ? Shade(base, 125) : detail);
            }
        }
        break;
    }
    // The tile's place on its sheet, faintly, for finding a tile while building maps.
    char label[8];
    // Numbers the cells 1..144 on sheet 0 and 145..288 on sheet 1 (row 2, column 3 on sheet 1
    // gives 166). This is the cell's place, not its tile value.
    std::snprintf(label, sizeof label, "%d", row * kTileSheetColumns + column + 1 + sheetIndex * 144);
    // Right-aligned one pixel in from the cell's edge; starting at y + 24, the 7-pixel glyphs end
    // on the cell's last row.
    DrawPixelText(c, cell.x + 31 - PixelTextWidth(label, 1), cell.y + 24, label, 1, Opaque(Shade(base, 82)));
    c.Unclip();
}

// Variant 0 is grey and any other variant reddish; the mortar and frame are darker shades of the
// brick colour.
void PaintWallPiece(Canvas& c, const Rect& cell, int variant) {
    const Rgb brick = variant == 0 ? Rgb{120, 120, 128} : Rgb{150, 80, 60};
    c.Clip(cell);
    PaintBricks(c, cell, brick, Shade(brick, 55));
    c.FrameRect(cell.x, cell.y, cell.w, cell.h, 2, Shade(brick, 40));
    c.Unclip();
}
