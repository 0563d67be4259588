#include "tools/make_data/tile_layout.h"

// Value 100: v = 99, u = 99 - 96 = 3 in the second block, giving sheet 0, column 6, row 0.
TileCell CellOfTileValue(int value) {
    const int v = value - 1;
    const int sheetIndex = v / 192;
    int u = v % 192;
    int firstColumn = 0;
    if (u >= 96) {
        u -= 96;
        firstColumn = 3;
    }
    return TileCell{sheetIndex, firstColumn + u % 6, u / 6};
}

TileKind KindOfCell(int sheetIndex, int row) {
    return static_cast<TileKind>(sheetIndex * 8 + row / 2);
}

// kDirt with n = 10: rows 4..5, n gives row 5 and column 1, so the value is 6 * 5 + 1 + 1 = 32.
int TileValueOfKind(TileKind kind, int n) {
    const int sheetIndex = static_cast<int>(kind) / 8;
    const int firstRow = (static_cast<int>(kind) % 8) * 2;
    n %= 18;
    const int row = firstRow + n / 9;
    const int column = n % 9;
    // Columns 0..5 are tile values of the first block, 6..8 only of the second.
    const int value = column <= 5 ? 6 * row + column + 1 : 96 + 6 * row + (column - 3) + 1;
    return sheetIndex * 192 + value;
}
