// Map files, walls and tile drawing.
#pragma once

constexpr int kMapCells = 239;
constexpr int kMapLayerSize = 240;

// Byte offsets of the four layers in a map file, and the sizes of a complete file and of the
// default file (tile layer only).
constexpr int kMapLayerBytes = kMapCells * kMapCells * 4;
constexpr int kMapTilesOffset = 10001;
constexpr int kMapSolidWallsOffset = 260001;
constexpr int kMapNoEntryWallsOffset = 488485;
constexpr int kMapObjectsOffset = 1010001;
constexpr int kMapFileBytes = kMapObjectsOffset + kMapLayerBytes;      // 1238485
constexpr int kDefaultMapFileBytes = kMapTilesOffset + kMapLayerBytes; // 238485
constexpr int kMapTileImageBase = 4000;
constexpr int kMapTileCount = 384;

struct MapLayersData {
    int tiles[kMapLayerSize][kMapLayerSize]; // [column][row]
    int solidWalls[kMapLayerSize][kMapLayerSize];
    int noEntryWalls[kMapLayerSize][kMapLayerSize];
    int objects[kMapLayerSize][kMapLayerSize];
};
extern MapLayersData MapLayers;

void LoadMapFile(int n);
void BuildWallsFromMap();
void PlaceWallBySizeCode(double x, double y, int kind, int sizeCode);
void AddWall(double x, double y, double width, double height, int kind, int imageNumber);
void DrawMapTiles();

// The cells DrawMapTiles visits for a camera position: 23 columns and 17 rows around it, clipped to
// the layers (an empty range when none is left).
struct TileRange {
    int firstColumn, lastColumn;
    int firstRow, lastRow;
};
TileRange VisibleTileRange(double cameraX, double cameraY);
