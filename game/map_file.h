// Map files, walls and tile drawing.
#pragma once

constexpr int kMapCells = 239;
constexpr int kMapLayerSize = 240;

struct MapLayersData {
    int tiles[kMapLayerSize][kMapLayerSize];      // [column][row]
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
