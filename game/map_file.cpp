// Map files, the walls built from them, and the tiles drawn around the camera.
#include "game/map_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/frame.h"
#include "game/contact_grid.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "platform/core/kit_byte_order.h"
#include "platform/core/kit_core.h"
#include "platform/core/kit_plain_file.h"

MapLayersData MapLayers;

namespace {

// The whole file is read at once; the largest file of interest ends with the objects layer.
unsigned char gFileBytes[kMapFileBytes];

// A value the file does not hold (it ends early, or reading it failed) reads as 0.
int ValueAt(const unsigned char* bytes, long available, long offset) {
    if (offset < 0 || offset + 4 > available) return 0;
    return static_cast<int>(LoadLe32(bytes + offset));
}

long CellOffset(int c, int r) {
    return 4L * (kMapCells * r + c);
}

void FillLayersFromBytes(long available) {
    for (int r = 0; r < kMapCells; ++r) {
        for (int c = 0; c < kMapCells; ++c) {
            int tile = ValueAt(gFileBytes, available, kMapTilesOffset + CellOffset(c, r));
            MapLayers.tiles[c][r] = tile == 0 ? 1 : tile;
        }
    }
    for (int r = 0; r < kMapCells; ++r) {
        for (int c = 0; c < kMapCells; ++c) {
            MapLayers.solidWalls[c][r] =
                ValueAt(gFileBytes, available, kMapSolidWallsOffset + CellOffset(c, r));
            MapLayers.noEntryWalls[c][r] =
                ValueAt(gFileBytes, available, kMapNoEntryWallsOffset + CellOffset(c, r));
        }
    }
    for (int r = 0; r < kMapCells; ++r) {
        for (int c = 0; c < kMapCells; ++c) {
            MapLayers.objects[c][r] = ValueAt(gFileBytes, available, kMapObjectsOffset + CellOffset(c, r));
        }
    }
}

// The default map: tile 1 everywhere and nothing else, so that no wall or object of the map loaded
// before leaks into this stage.
void UseDefaultLayers() {
    std::memset(&MapLayers, 0, sizeof MapLayers);
    for (int c = 0; c < kMapCells; ++c) {
        for (int r = 0; r < kMapCells; ++r) MapLayers.tiles[c][r] = 1;
    }
}

// The default file: zero bytes up to the tile layer, then the value 1 (little-endian) in every cell.
void BuildDefaultFileBytes() {
    std::memset(gFileBytes, 0, kDefaultMapFileBytes);
    for (long offset = kMapTilesOffset; offset < kDefaultMapFileBytes; offset += 4) gFileBytes[offset] = 1;
}

struct WallSize {
    double width, height;
    int image;
};
constexpr WallSize kWallSizes[17] = {
    {32, 32, 3901},   {32, 64, 3902}, {64, 32, 3903},  {64, 64, 3904},  {64, 128, 3905},  {128, 64, 3906},
    {128, 128, 3907}, {0, 0, 0},      {0, 0, 0},       {0, 0, 0},       {32, 32, 3911},   {32, 64, 3912},
    {64, 32, 3913},   {64, 64, 3914}, {64, 128, 3915}, {128, 64, 3916}, {128, 128, 3917},
};

// The camera truncated toward zero; a camera far off the map is held where no cell is visible,
// since the conversion of a value beyond int would be undefined.
int TruncatedCamera(double v) {
    if (!(v > -1.0e6)) return -1000000;
    if (v > 1.0e6) return 1000000;
    return static_cast<int>(v);
}

} // namespace

void LoadMapFile(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "Map/MapData_00%d.dat", n);
    if (std::FILE* f = OpenRegularFileForReading(name)) {
        long got = static_cast<long>(std::fread(gFileBytes, 1, kMapFileBytes, f));
        std::fclose(f);
        FillLayersFromBytes(got);
        return;
    }
    const int unread = errno;
    UseDefaultLayers();
    // Created only when no file of that name exists: a map that is there but could not be opened is
    // left as it is rather than overwritten.
    std::FILE* out = std::fopen(name, "wbx");
    if (!out) {
        const int unwritten = errno;
        char notice[160];
        if (unread == ENOENT || unread == ENOTDIR)
            std::snprintf(notice, sizeof notice, "map %s not found and cannot be created: %s", name,
                          std::strerror(unwritten));
        else
            std::snprintf(notice, sizeof notice, "cannot read the map %s: %s", name,
                          unread == EINVAL ? "not a regular file" : std::strerror(unread));
        WriteKitNoticeOnce(name, notice);
        // The game's text is code page 932; the terminal reads UTF-8.
        char line[64];
        ConvertCp932ToUtf8("ファイルオープンエラー", line, sizeof line);
        std::printf("%s\n", line);
        return;
    }
    BuildDefaultFileBytes();
    std::fwrite(gFileBytes, 1, kDefaultMapFileBytes, out);
    std::fclose(out);
    char notice[128];
    std::snprintf(notice, sizeof notice, "map %s not found; written with default content", name);
    WriteKitNoticeOnce(name, notice);
}

void BuildWallsFromMap() {
    for (int r = 0; r < kMapLayerSize; ++r) {
        for (int c = 0; c < kMapLayerSize; ++c) {
            int v = MapLayers.solidWalls[c][r];
            if (v >= 1 && v <= 17) PlaceWallBySizeCode(32.0 * c, 32.0 * r, kWallSolid, v - 1);
            int w = MapLayers.noEntryWalls[c][r];
            if (w >= 1 && w <= 17) PlaceWallBySizeCode(32.0 * c, 32.0 * r, kWallNoEntry, w - 1);
        }
    }
}

void PlaceWallBySizeCode(double x, double y, int kind, int sizeCode) {
    if (sizeCode < 0 || sizeCode > 16) return;
    const WallSize& s = kWallSizes[sizeCode];
    if (s.image == 0) return;
    AddWall(x, y, s.width, s.height, kind, s.image);
}

void AddWall(double x, double y, double width, double height, int kind, int imageNumber) {
    int i = FindFreeSlot(kWallPoolNo);
    if (i < 0) return;
    WallPool& p = gGame.walls;
    p.x[i] = x + width * 0.5;
    p.y[i] = y + height * 0.5;
    p.width[i] = width;
    p.height[i] = height;
    p.halfWidth[i] = width * 0.5;
    p.halfHeight[i] = height * 0.5;
    p.image[i] = imageNumber;
    p.kind[i] = kind;
    p.active[i] = 1;
    p.count += 1;
    p.highWater = HighestUsedSlot(kWallPoolNo);
    InvalidateWallGrid();
}

TileRange VisibleTileRange(double cameraX, double cameraY) {
    int cx = TruncatedCamera(cameraX);
    int cy = TruncatedCamera(cameraY);
    TileRange range;
    range.firstColumn = cx / 32 - 11;
    range.lastColumn = range.firstColumn + 22;
    range.firstRow = cy / 32 - 8;
    range.lastRow = range.firstRow + 16;
    if (range.firstColumn < 0) range.firstColumn = 0;
    if (range.lastColumn > kMapLayerSize - 1) range.lastColumn = kMapLayerSize - 1;
    if (range.firstRow < 0) range.firstRow = 0;
    if (range.lastRow > kMapLayerSize - 1) range.lastRow = kMapLayerSize - 1;
    return range;
}

void DrawMapTiles() {
    const TileRange range = VisibleTileRange(CameraX, CameraY);
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            // Only values that name a tile picture are drawn; anything else would index past the
            // image table.
            int v = MapLayers.tiles[c][r];
            if (v < 1 || v > kMapTileCount) continue;
            DrawNumberedImage(kMapTileImageBase + v, 32.0 * c, 32.0 * r);
        }
    }
}
