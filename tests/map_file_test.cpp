// Map files: reading the four layers, the default file, and the walls built from the wall layers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/map_file.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_kit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/media_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Every test runs in a fresh current directory of its own, with an empty "Map" folder.
class MapFileTest : public ::testing::Test {
  protected:
    // Runs after folder_ has been built, so the Map folder is created inside the scratch directory
    // that folder_ enters. Zeroing MapLayers and resetting the game state keep one test's layers
    // and walls out of the next.
    void SetUp() override {
        fs::create_directory("Map");
        std::memset(&MapLayers, 0, sizeof MapLayers);
        ResetGameState(2);
    }
    ScratchFolder folder_{ScratchFolder::kEnter};
};

// Builds a map file image in memory, zero-filled and kMapFileBytes long by default, so a test can
// set single cells, spoil the bytes between layers or cut the file short before saving it.
class MapBytes {
  public:
    explicit MapBytes(std::size_t size = kMapFileBytes, std::uint8_t fill = 0) : bytes_(size, fill) {}
    // Writes value as four bytes, low byte first, into the cell of column c and row r. Cells are
    // stored one row after another, so with 239 cells a row, (5, 2) lands at layerOffset + 4 *
    // (239 * 2 + 5) = layerOffset + 1932. Call it before Truncate, because at() throws for an
    // offset past the current size.
    void Put(int layerOffset, int c, int r, std::int32_t value) {
        std::size_t at = layerOffset + 4 * (kMapCells * r + c);
        std::uint32_t v = static_cast<std::uint32_t>(value);
        // The cast to unsigned keeps a negative value as its two's-complement bytes, so -6 is
        // stored as FA FF FF FF.
        for (int k = 0; k < 4; ++k) bytes_.at(at + k) = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // Sets the half-open range [from, to). The tests use it to put junk in the gaps around the
    // layers.
    void FillRange(std::size_t from, std::size_t to, std::uint8_t value) {
        for (std::size_t i = from; i < to; ++i) bytes_.at(i) = value;
    }
    void Truncate(std::size_t size) { bytes_.resize(size); }
    void Save(const char* path) const { WriteFileBytes(path, bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads a whole file as bytes; a path that does not open gives an empty vector.
std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Layers as a stage before this one might have left them.
void LeaveStaleLayers() {
    // Sets one nonzero cell in each layer. The saved maps in these tests never set (7, 7) in the
    // no-entry walls or (9, 9) in the objects, so those two cells show whether a load reset the
    // whole layer rather than only the cells the file holds.
    MapLayers.tiles[5][2] = 77;
    MapLayers.solidWalls[5][2] = 3;
    MapLayers.noEntryWalls[7][7] = 4;
    MapLayers.objects[9][9] = 2;
}

// Checks the state a load gives when no map is read: tile 1 in every cell the file covers, tile 0
// in the cells from kMapCells up to kMapLayerSize, and no wall or object anywhere.
bool LayersAreDefault() {
    for (int c = 0; c < kMapLayerSize; ++c) {
        for (int r = 0; r < kMapLayerSize; ++r) {
            int tile = (c < kMapCells && r < kMapCells) ? 1 : 0;
            if (MapLayers.tiles[c][r] != tile || MapLayers.solidWalls[c][r] != 0 ||
                MapLayers.noEntryWalls[c][r] != 0 || MapLayers.objects[c][r] != 0) {
                return false;
            }
        }
    }
    return true;
}

// The pairs (5, 2) and (2, 5) hold different values, so swapping column and row would show. The
// gaps filled with 0xAB, 0xCD and 0xEF would appear in a layer that was read from the wrong
// offset.
TEST_F(MapFileTest, LayersAreReadByColumnAndRow) {
    MapBytes map;
    // Bytes outside the layers are not part of the map.
    map.FillRange(0, kMapTilesOffset, 0xAB);
    // Fills the gap between the end of a default-sized file and the start of the solid walls.
    map.FillRange(kDefaultMapFileBytes, kMapSolidWallsOffset, 0xCD);
    map.FillRange(kMapNoEntryWallsOffset + kMapLayerBytes, kMapObjectsOffset, 0xEF);
    map.Put(kMapTilesOffset, 5, 2, 7);
    map.Put(kMapTilesOffset, 2, 5, 9);
    // Cell (238, 238) is the last one the file holds. The value 384 comes back unchanged, and the
    // drawing tests below draw it with image 4384.
    map.Put(kMapTilesOffset, 238, 238, 384);
    map.Put(kMapTilesOffset, 1, 0, 2);
    map.Put(kMapSolidWallsOffset, 5, 2, 4);
    map.Put(kMapNoEntryWallsOffset, 2, 5, 11);
    // Values are read as signed 32-bit numbers, so -6 and -99 come back negative.
    map.Put(kMapNoEntryWallsOffset, 238, 238, -6);
    map.Put(kMapObjectsOffset, 10, 3, 2);
    map.Put(kMapObjectsOffset, 3, 10, -99);
    map.Save("Map/MapData_002.dat");

    LoadMapFile(2);
    EXPECT_EQ(MapLayers.tiles[5][2], 7);
    EXPECT_EQ(MapLayers.tiles[2][5], 9);
    EXPECT_EQ(MapLayers.tiles[238][238], 384);
    EXPECT_EQ(MapLayers.tiles[1][0], 2);
    // The stored 0 at (0, 0) becomes tile 1, while a stored 0 in the wall and object layers stays
    // 0.
    EXPECT_EQ(MapLayers.tiles[0][0], 1) << "a stored 0 is tile 1";
    // Column and row 239 exist in the layer arrays but lie past the file's 239 cells a row, so the
    // load leaves them 0.
    EXPECT_EQ(MapLayers.tiles[239][0], 0) << "column 239 is not in the file";
    EXPECT_EQ(MapLayers.tiles[0][239], 0) << "row 239 is not in the file";
    EXPECT_EQ(MapLayers.solidWalls[5][2], 4);
    EXPECT_EQ(MapLayers.solidWalls[2][5], 0);
    EXPECT_EQ(MapLayers.noEntryWalls[2][5], 11);
    EXPECT_EQ(MapLayers.noEntryWalls[5][2], 0);
    EXPECT_EQ(MapLayers.noEntryWalls[238][238], -6);
    EXPECT_EQ(MapLayers.objects[10][3], 2);
    EXPECT_EQ(MapLayers.objects[3][10], -99);
    EXPECT_EQ(MapLayers.objects[0][0], 0);
}

// Each case cuts the same map at a different length. A value counts only if all four of its bytes
// are in the file; otherwise it reads as 0, which the tile layer turns into 1. For example, tile52
// + 2 ends halfway through the 30 at (5, 2), so that cell gives tile 1. tile52 + 4 keeps the 30
// but leaves (6, 2), the next value, at 1.
TEST_F(MapFileTest, ValuesPastTheEndOfAShortFileReadAsZero) {
    struct Case {
        const char* what;
        std::size_t length;
        int tile52, tile62, solid52, solid62, object238, object237;
    };
    const std::size_t tile52 = kMapTilesOffset + 4 * (kMapCells * 2 + 5);
    const std::size_t solid52 = kMapSolidWallsOffset + 4 * (kMapCells * 2 + 5);
    // This is the offset of cell (238, 238) in the objects layer. lastObject + 3 drops only its
    // top byte, so that object reads 0, while (237, 238), four bytes earlier, keeps its 3.
    const std::size_t lastObject = kMapObjectsOffset + 4 * (kMapCells * 238 + 238);
    const Case cases[] = {
        {"empty file", 0, 1, 1, 0, 0, 0, 0},
        {"ends before the tiles", 500, 1, 1, 0, 0, 0, 0},
        {"ends inside a tile value", tile52 + 2, 1, 1, 0, 0, 0, 0},
        {"ends right after a tile value", tile52 + 4, 30, 1, 0, 0, 0, 0},
        {"ends inside the solid walls", solid52 + 4, 30, 31, 5, 0, 0, 0},
        {"one byte short of complete", lastObject + 3, 30, 31, 5, 6, 0, 3},
        {"complete", kMapFileBytes, 30, 31, 5, 6, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapBytes map;
        map.Put(kMapTilesOffset, 5, 2, 30);
        map.Put(kMapTilesOffset, 6, 2, 31);
        map.Put(kMapSolidWallsOffset, 5, 2, 5);
        map.Put(kMapSolidWallsOffset, 6, 2, 6);
        map.Put(kMapObjectsOffset, 237, 238, 3);
        map.Put(kMapObjectsOffset, 238, 238, 4);
        map.Truncate(c.length);
        map.Save("Map/MapData_004.dat");
        // The stale layers are set again before every case, so each load must clear the no-entry
        // cell (7, 7) and the object (9, 9) on its own.
        LeaveStaleLayers();

        LoadMapFile(4);
        EXPECT_EQ(MapLayers.tiles[5][2], c.tile52);
        EXPECT_EQ(MapLayers.tiles[6][2], c.tile62);
        EXPECT_EQ(MapLayers.solidWalls[5][2], c.solid52);
        EXPECT_EQ(MapLayers.solidWalls[6][2], c.solid62);
        EXPECT_EQ(MapLayers.noEntryWalls[7][7], 0);
        EXPECT_EQ(MapLayers.objects[9][9], 0);
        EXPECT_EQ(MapLayers.objects[238][238], c.object238);
        EXPECT_EQ(MapLayers.objects[237][238], c.object237);
        // A short file is read as far as it goes and keeps its length; it is never padded to a
        // full map or replaced by the default.
        EXPECT_EQ(ReadAll("Map/MapData_004.dat").size(), c.length) << "a short map is never rewritten";
    }
}

// When the file does not exist, the load gives the default layers and writes a default file. That
// file is kDefaultMapFileBytes long, with zero bytes up to kMapTilesOffset and then the value 1,
// low byte first, in every four-byte slot.
TEST_F(MapFileTest, MissingMapIsWrittenOnceAsTheDefault) {
    LeaveStaleLayers();
    LoadMapFile(5);
    EXPECT_TRUE(LayersAreDefault()) << "no wall or object of the previous map may stay";

    std::vector<std::uint8_t> bytes = ReadAll("Map/MapData_005.dat");
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kDefaultMapFileBytes));
    bool zeroHead = true;
    for (int i = 0; i < kMapTilesOffset; ++i) zeroHead = zeroHead && bytes[i] == 0;
    EXPECT_TRUE(zeroHead);
    bool onesAfter = true;
    for (std::size_t i = kMapTilesOffset; i < bytes.size(); i += 4) {
        onesAfter = onesAfter && bytes[i] == 1 && bytes[i + 1] == 0 && bytes[i + 2] == 0 && bytes[i + 3] == 0;
    }
    EXPECT_TRUE(onesAfter);

    // The next entry reads the default file back: the same layers, and the file stays as it is.
    LeaveStaleLayers();
    // The second load finds the file the first one wrote, so it reads it and writes nothing. The
    // default layers hold no walls, so building walls from them gives none.
    LoadMapFile(5);
    EXPECT_TRUE(LayersAreDefault());
    EXPECT_EQ(ReadAll("Map/MapData_005.dat"), bytes);
    BuildWallsFromMap();
    EXPECT_EQ(gGame.walls.count, 0);
}

// Each name here exists on disk but cannot be read as a map. The load must give the default layers
// and write nothing in the name's place.
TEST_F(MapFileTest, AMapThatCannotBeOpenedIsNeverReplaced) {
    // A name that exists but does not open for reading: a link whose target is gone, and a link loop.
    fs::create_symlink("gone.dat", "Map/MapData_006.dat");
    fs::create_symlink("MapData_007.dat", "Map/MapData_007.dat");
    for (int n : {6, 7}) {
        SCOPED_TRACE(n);
        LeaveStaleLayers();
        LoadMapFile(n);
        EXPECT_TRUE(LayersAreDefault());
    }
    EXPECT_FALSE(fs::exists("Map/gone.dat")) << "the default was written through the link";
    EXPECT_TRUE(fs::is_symlink("Map/MapData_006.dat"));
    EXPECT_TRUE(fs::is_symlink("Map/MapData_007.dat"));

    // A pipe in the map's place holds no map: the stage gets the default at once, and the pipe stays.
    ASSERT_EQ(mkfifo("Map/MapData_008.dat", 0600), 0);
    // Opening a pipe for reading with no writer can block, so the load runs in a child process.
    // The child's exit code carries the result: 0 only when the layers came out default.
    const int pipeResult = RunInChild(10, [] {
        LeaveStaleLayers();
        LoadMapFile(8);
        return LayersAreDefault() ? 0 : 1;
    });
    EXPECT_EQ(pipeResult, 0) << "the load waited on the pipe, or did not give the default";
    EXPECT_EQ(fs::status("Map/MapData_008.dat").type(), fs::file_type::fifo);

    // A name that opens but yields no bytes (a folder): nothing is read, nothing is written.
    fs::create_directory("Map/MapData_009.dat");
    LeaveStaleLayers();
    LoadMapFile(9);
    EXPECT_TRUE(LayersAreDefault());
    EXPECT_TRUE(fs::is_directory("Map/MapData_009.dat"));

    // Without a folder to write into, the stage still gets the default layers.
    fs::remove_all("Map");
    LeaveStaleLayers();
    testing::internal::CaptureStdout();
    LoadMapFile(2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(out.empty());
    EXPECT_TRUE(LayersAreDefault());
    EXPECT_FALSE(fs::exists("Map"));
}

// Needs a user whom file permissions bind: root reads any file.
class MapFileOptional : public MapFileTest {};

TEST_F(MapFileOptional, AMapThatCannotBeReadIsNeverReplaced) {
    // Root is not bound by the missing read permission and would read the file.
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    // A full-size map made of 0x11 bytes; if it were read, the layers would not be default.
    MapBytes map(kMapFileBytes, 0x11);
    map.Save("Map/MapData_008.dat");
    // Leaves the owner only write permission, so opening for reading fails while the file still
    // exists.
    fs::permissions("Map/MapData_008.dat", fs::perms::owner_write);
    LeaveStaleLayers();
    LoadMapFile(8);
    // Read permission is restored before the checks so that ReadAll below can open the file.
    fs::permissions("Map/MapData_008.dat", fs::perms::owner_all);
    EXPECT_TRUE(LayersAreDefault());
    // The file keeps its full size, so no default was written over it.
    EXPECT_EQ(ReadAll("Map/MapData_008.dat").size(), static_cast<std::size_t>(kMapFileBytes));
}

// Codes 0 to 6 and 10 to 16 name the same seven sizes, with two image sets, 3901 to 3907 and 3911
// to 3917. Codes 7 to 9 and anything outside 0 to 16 place nothing. The given point is the wall's
// top-left corner, and x and y hold its centre: code 4 at (320, 64) is 64 by 128, centred at (352,
// 128).
TEST_F(MapFileTest, SizeCodesPlaceTheirWalls) {
    struct Case {
        int code;
        double width, height;
        int image; // 0: no wall
    };
    const Case cases[] = {
        {0, 32, 32, 3901},    {1, 32, 64, 3902},  {2, 64, 32, 3903},   {3, 64, 64, 3904},
        {4, 64, 128, 3905},   {5, 128, 64, 3906}, {6, 128, 128, 3907}, {7, 0, 0, 0},
        {8, 0, 0, 0},         {9, 0, 0, 0},       {10, 32, 32, 3911},  {11, 32, 64, 3912},
        {12, 64, 32, 3913},   {13, 64, 64, 3914}, {14, 64, 128, 3915}, {15, 128, 64, 3916},
        {16, 128, 128, 3917}, {17, 0, 0, 0},      {-1, 0, 0, 0},       {INT_MIN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from an empty wall pool, so a count of 1 means this code placed exactly
        // one wall.
        ResetGameState(2);
        PlaceWallBySizeCode(320.0, 64.0, 2, c.code);
        if (c.image == 0) {
            EXPECT_EQ(gGame.walls.count, 0);
            continue;
        }
        ASSERT_EQ(gGame.walls.count, 1);
        const WallPool& w = gGame.walls;
        EXPECT_EQ(w.image[0], c.image);
        // The kind is passed through from the third argument.
        EXPECT_EQ(w.kind[0], 2);
        EXPECT_DOUBLE_EQ(w.width[0], c.width);
        EXPECT_DOUBLE_EQ(w.height[0], c.height);
        EXPECT_DOUBLE_EQ(w.x[0], 320.0 + c.width / 2);
        EXPECT_DOUBLE_EQ(w.y[0], 64.0 + c.height / 2);
        EXPECT_DOUBLE_EQ(w.halfWidth[0], c.width / 2);
        EXPECT_DOUBLE_EQ(w.halfHeight[0], c.height / 2);
    }
}

// Walls come in row order, and at cell (3, 1) the solid wall comes before the no-entry wall. Solid
// walls get kind 1 and no-entry walls kind 2. A map value is its size code plus one. So the solid
// 2 at (10, 0) is code 1, 32 by 64, centred at (336, 32). The no-entry 14 at (3, 1) is code 13,
// image 3914, centred at x = 96 + 32 = 128.
TEST_F(MapFileTest, WallsAreBuiltRowByRowSolidFirst) {
    MapLayers.solidWalls[10][0] = 2;   // 32 x 64
    MapLayers.solidWalls[3][1] = 1;    // 32 x 32
    MapLayers.noEntryWalls[3][1] = 14; // 64 x 64 of the second set
    // Column and row 239 lie past the file's cells, yet this layer value still makes a wall. Code
    // 16 is 128 by 128, so the wall's centre x is 32 * 239 + 64.
    MapLayers.noEntryWalls[239][239] = 17;
    // Values that name no size: 8, 9 and 10 are codes 7..9, the rest lie outside 1..17.
    const int none[] = {8, 9, 10, 18, -3, INT_MIN, INT_MAX};
    // Puts seven values that name no size in solid row 5 and no-entry row 6, columns 20 to 26.
    // None of them adds a wall, so the count stays at the four above.
    for (int k = 0; k < 7; ++k) MapLayers.solidWalls[20 + k][5] = MapLayers.noEntryWalls[20 + k][6] = none[k];
    BuildWallsFromMap();

    const WallPool& w = gGame.walls;
    ASSERT_EQ(w.count, 4);
    // highWater is the highest slot index in use: 3 for four walls.
    EXPECT_EQ(w.highWater, 3);
    EXPECT_DOUBLE_EQ(w.x[0], 336.0);
    EXPECT_DOUBLE_EQ(w.y[0], 32.0);
    EXPECT_EQ(w.kind[1], 1);
    EXPECT_DOUBLE_EQ(w.x[1], 112.0);
    EXPECT_DOUBLE_EQ(w.y[1], 48.0);
    EXPECT_EQ(w.kind[2], 2);
    EXPECT_EQ(w.image[2], 3914);
    EXPECT_DOUBLE_EQ(w.x[2], 128.0);
    EXPECT_EQ(w.image[3], 3917);
    EXPECT_DOUBLE_EQ(w.x[3], 32.0 * 239 + 64.0);

    // A map with more walls than the pool holds fills it and stops.
    ResetGameState(2);
    // Every file cell gets the smallest solid wall, 239 * 239 walls in all, which is more than the
    // pool holds.
    std::memset(&MapLayers, 0, sizeof MapLayers);
    for (int c = 0; c < kMapCells; ++c) {
        for (int r = 0; r < kMapCells; ++r) MapLayers.solidWalls[c][r] = 1;
    }
    BuildWallsFromMap();
    EXPECT_EQ(w.count, kWallSlots);
    EXPECT_EQ(w.highWater, kWallSlots - 1);
    // 239 walls a row: the last slot holds cell (43, 4).
    EXPECT_DOUBLE_EQ(w.x[kWallSlots - 1], 32.0 * 43 + 16.0);
    EXPECT_DOUBLE_EQ(w.y[kWallSlots - 1], 32.0 * 4 + 16.0);
}

// The expected ranges start from the camera's cell: its position divided by 32 and truncated. They
// take 11 columns and 8 rows on each side, clipped to 0 to 239. For (400, 400) the cell is 12,
// giving columns 1 to 23 and rows 4 to 20. For (-100.5, -40) the cells are -3 and -1, giving
// columns 0 to 8 and rows 0 to 7.
TEST(VisibleTileRange, CellsAroundTheCameraClippedToTheLayers) {
    struct Case {
        double x, y;
        int c0, c1, r0, r1;
    };
    const Case cases[] = {
        {400.0, 400.0, 1, 23, 4, 20},         {400.9, 415.5, 1, 23, 4, 20},
        {100.0, 50.0, 0, 14, 0, 9},           {0.0, 0.0, 0, 11, 0, 8},
        {-100.5, -40.0, 0, 8, 0, 7}, // truncation toward zero, not flooring
        {7640.0, 7640.0, 227, 239, 230, 239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TileRange range = VisibleTileRange(c.x, c.y);
        EXPECT_EQ(range.firstColumn, c.c0);
        EXPECT_EQ(range.lastColumn, c.c1);
        EXPECT_EQ(range.firstRow, c.r0);
        EXPECT_EQ(range.lastRow, c.r1);
    }
    // A camera far off the map sees no cell at all.
    for (double far : {1.0e9, -1.0e9, std::nan("")}) {
        // For a position this far off, or not a number, the range must be empty, with the first
        // column past the last.
        TileRange range = VisibleTileRange(far, 400.0);
        EXPECT_GT(range.firstColumn, range.lastColumn) << far;
    }
}

// The tiles as the player sees them, drawn by the headless kit.
class MapTilesDrawing : public HeadlessKit {
  protected:
    // Every cell the file covers gets tile 1, drawn blue through image 4001. A tile value v is
    // drawn with ImageTable[4000 + v], so 384 picks the red 4384. Images 4385 and 3997 are yellow,
    // so a drawn 385 or -3 would show as yellow instead of the expected black.
    void SetUp() override {
        HeadlessKit::SetUp();
        std::memset(&MapLayers, 0, sizeof MapLayers);
        for (int c = 0; c < kMapCells; ++c) {
            for (int r = 0; r < kMapCells; ++r) MapLayers.tiles[c][r] = 1;
        }
        ImageTable[4001] = Solid("blue.bmp", kBlue);
        ImageTable[4384] = Solid("red.bmp", kRed);
        // What a tile value of 385 or -3 would name if it were taken as a picture.
        ImageTable[4385] = ImageTable[3997] = Solid("yellow.bmp", kYellow);
        WorldMode = 1;
    }
    // Clears the table entries and WorldMode again so that later tests do not see them.
    void TearDown() override {
        ImageTable[4001] = ImageTable[4384] = ImageTable[4385] = ImageTable[3997] = 0;
        WorldMode = 0;
        HeadlessKit::TearDown();
    }
    // Writes a 32 by 32 single-colour 24-bit BMP into the scratch folder, loads it and returns
    // what LoadImageFile gives, which goes into ImageTable.
    int Solid(const char* name, std::uint32_t colour) {
        return LoadImageFile(
            folder_.Write(name, MakeBmp24(32, 32, [colour](int, int) { return colour; })).c_str(), 0);
    }
    // Draws the tiles for a camera position and returns the presented frame as 0xRRGGBB.
    std::vector<std::uint32_t> DrawAt(double x, double y) {
        CameraX = x;
        CameraY = y;
        EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
        // Clearing the back buffer first leaves black wherever DrawMapTiles puts nothing; that is
        // the kBlack the tests check.
        EXPECT_EQ(ClearDrawTarget(), 0);
        DrawMapTiles();
        EXPECT_EQ(PresentFrame(), 0);
        return CaptureFrameRgb();
    }

    static constexpr std::uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kYellow = 0xFFFF00, kBlack = 0;
    ScratchFolder folder_;
};

TEST_F(MapTilesDrawing, OnlyValuesThatNameATileAreDrawn) {
    MapLayers.tiles[13][13] = 384;
    MapLayers.tiles[14][13] = 385;
    MapLayers.tiles[15][13] = -3;
    MapLayers.tiles[16][13] = 0;
    // Camera (400, 400): cell (c, r) is on screen at (32c - 80, 32r - 160).
    const auto frame = DrawAt(400.0, 400.0);
    // With the camera at (400, 400), the screen's left edge is at world x 80 and its top at world
    // y 160. So cell (12, 13) starts on screen at (304, 256), and the sample is taken 5 pixels in.
    // Row 13's cells 14, 15 and 16 hold 385, -3 and 0 and stay black.
    EXPECT_EQ(PixelAt(frame, 12 * 32 - 80 + 5, 13 * 32 - 160 + 5), kBlue);
    EXPECT_EQ(PixelAt(frame, 13 * 32 - 80 + 5, 13 * 32 - 160 + 5), kRed);
    EXPECT_EQ(PixelAt(frame, 14 * 32 - 80 + 5, 13 * 32 - 160 + 5), kBlack);
    EXPECT_EQ(PixelAt(frame, 15 * 32 - 80 + 5, 13 * 32 - 160 + 5), kBlack);
    EXPECT_EQ(PixelAt(frame, 16 * 32 - 80 + 5, 13 * 32 - 160 + 5), kBlack);
    // The screen corners are blue because the visible range reaches past the screen on every side.
    EXPECT_EQ(PixelAt(frame, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(frame, 639, 479), kBlue);
}

TEST_F(MapTilesDrawing, EdgesOfTheMap) {
    // Near the top-left corner: nothing left of or above cell (0, 0), which sits at (220, 190).
    auto frame = DrawAt(100.0, 50.0);
    // Camera (100, 50) puts the screen's top-left at world (-220, -190), so cell (0, 0) starts at
    // screen (220, 190). The pixels just left of it and just above it stay black.
    EXPECT_EQ(PixelAt(frame, 220, 190), kBlue);
    EXPECT_EQ(PixelAt(frame, 219, 190), kBlack);
    EXPECT_EQ(PixelAt(frame, 220, 189), kBlack);
    EXPECT_EQ(PixelAt(frame, 639, 479), kBlue);
    // Near the bottom-right corner: column and row 239 are not in the file and show nothing.
    frame = DrawAt(7640.0, 7640.0);
    // Camera (7640, 7640) puts the screen's top-left at world (7320, 7400). Cell 238 ends at
    // screen x 7647 - 7320 = 327, and column 239 starts at 328 and stays black.
    EXPECT_EQ(PixelAt(frame, 32 * 238 - 7320 + 31, 32 * 238 - 7400 + 31), kBlue);
    EXPECT_EQ(PixelAt(frame, 32 * 239 - 7320, 32 * 238 - 7400 + 5), kBlack);
    EXPECT_EQ(PixelAt(frame, 32 * 238 - 7320 + 5, 32 * 239 - 7400), kBlack);
}

} // namespace
