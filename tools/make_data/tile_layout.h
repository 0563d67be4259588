// Where each map tile value lies on the two tile sheets, and what the stand-in tile there shows.
// Each sheet is 9 columns x 16 rows of 32-pixel cells; tile values 1..96 use columns 0..5, 97..192
// columns 3..8 (the blocks share columns 3..5); the second sheet holds 193..384 the same way.
#pragma once

enum TileKind {
    kGrass,
    kFlowers,
    kDirt,
    kSand,
    kStoneFloor,
    kWater,
    kBrickWall,
    kRockWall,
    kSnow,
    kIce,
    kEmberRock,
    kPlanks,
    kCheckerFloor,
    kMoss,
    kMetalWall,
    kHedge,
};

struct TileCell {
    int sheetIndex; // 0 the first tile sheet, 1 the second
    int column;     // 0..8
    int row;        // 0..15
};

constexpr int kTileSheetColumns = 9;
constexpr int kTileSheetRows = 16;

// The cell of tile value 1..384.
TileCell CellOfTileValue(int value);
// The kind shown in a cell: two sheet rows per kind, eight kinds per sheet.
TileKind KindOfCell(int sheetIndex, int row);
// The n-th tile value (n = 0..17, wrapping) that shows the given kind.
int TileValueOfKind(TileKind kind, int n);
