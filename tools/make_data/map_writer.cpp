/*
 * Builds the seven stage map files as fixed-size byte vectors and writes the ones the policy asks
 * for. BuildMapFile lays down, in order, ground tiles with paths and patches, a border of solid
 * blocks with wall tiles under them, then five ruins and a pond near the far corner. Every cell
 * goes through Put, which turns a layer offset, column and row into a little-endian int32 store.
 * All variation comes from Hash seeded with the map number, so the same n always gives the same
 * bytes.
 */
#include "tools/make_data/map_writer.h"

#include <cstdio>

#include "tools/make_data/byte_output.h"
#include "tools/make_data/tile_layout.h"

namespace {

// The five tile kinds that give one map its look; BuildMapFile picks one entry of kStyles per map
// number.
struct MapStyle {
    TileKind ground;
    TileKind path;
    TileKind patch;
    TileKind wall;
    TileKind pond;
};

// One look per map file 2..8 (stages 1..7).
constexpr MapStyle kStyles[7] = {
    {kGrass, kDirt, kFlowers, kBrickWall, kWater},
    {kSand, kDirt, kGrass, kRockWall, kWater},
    {kStoneFloor, kMoss, kGrass, kRockWall, kWater},
    {kSnow, kIce, kStoneFloor, kRockWall, kIce},
    {kPlanks, kCheckerFloor, kMoss, kHedge, kWater},
    {kEmberRock, kStoneFloor, kDirt, kRockWall, kEmberRock},
    {kCheckerFloor, kMetalWall, kStoneFloor, kMetalWall, kWater},
};

// Mixes three values into one with unsigned wraparound multiplies and xor-shifts; it depends only
// on its inputs, so each map repeats exactly between runs.
unsigned Hash(unsigned a, unsigned b, unsigned c) {
    unsigned h = a * 2654435761u ^ b * 40503u ^ c * 2246822519u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// Cells are stored row by row, 239 to a row, four bytes each: column 1, row 0 of the tile layer
// lands at 10001 + 4 = 10005.
void Put(std::vector<std::uint8_t>& file, std::size_t layer, int c, int r, int value) {
    const std::size_t at = layer + 4u * (static_cast<std::size_t>(kMapFileCells) * r + c);
    StoreLe32At(file, at, static_cast<std::uint32_t>(value));
}

// Wall size codes as stored in the layers (value = code + 1): code 6 is a 128 x 128 block.
constexpr int kBlockValue = 7;
// A block spans 4 x 4 cells, which is why the ruin and pond loops below paint 16 tiles under each
// single block value.
constexpr int kBlockCells = 4;

} // namespace

std::vector<std::uint8_t> BuildMapFile(int n) {
    // Map 2 takes style 0 and map 8 style 6; the +7 keeps n = 1 from going negative, giving (1 - 2
    // + 7) % 7 = 6.
    const MapStyle& style = kStyles[(n - 2 + 7) % 7];
    std::vector<std::uint8_t> file(kMapFileSize, 0);
    const unsigned seed = static_cast<unsigned>(n);

    // Ground with winding paths and patches, a variant picked per cell.
    for (int r = 0; r < kMapFileCells; ++r) {
        for (int c = 0; c < kMapFileCells; ++c) {
            TileKind kind = style.ground;
            // Patches are decided per 6 x 6 square of cells, so about one square in seven becomes
            // patch ground.
            const unsigned patch = Hash(seed, c / 6, r / 6);
            if (patch % 7 == 0) kind = style.patch;
            // Each band of 16 rows shifts the vertical paths by 0..4 columns, so they wind; paths
            // are two cells wide, at columns 16..17 of every 32 and rows 14..15 of every 28.
            const int wave = static_cast<int>(Hash(seed, r / 16, 99) % 5);
            if ((c + wave) % 32 == 16 || (c + wave) % 32 == 17 || r % 28 == 14 || r % 28 == 15)
                kind = style.path;
            Put(file, kTileLayerOffset, c, r, TileValueOfKind(kind, static_cast<int>(Hash(seed, c, r) % 18)));
        }
    }

    // The border: 128-pixel solid blocks all round, with wall tiles under them.
    const int last = kMapFileCells - kMapFileCells % kBlockCells; // 236: its blocks reach past the last cell
    // Steps 0, 4, ..., 236 place 60 blocks along each edge; the side columns skip k = 0 and k =
    // last, since the top and bottom rows already hold the corner blocks.
    for (int k = 0; k <= last; k += kBlockCells) {
        Put(file, kSolidLayerOffset, k, 0, kBlockValue);
        Put(file, kSolidLayerOffset, k, last, kBlockValue);
        if (k != 0 && k != last) {
            Put(file, kSolidLayerOffset, 0, k, kBlockValue);
            Put(file, kSolidLayerOffset, last, k, kBlockValue);
        }
    }
    for (int r = 0; r < kMapFileCells; ++r) {
        for (int c = 0; c < kMapFileCells; ++c) {
            // Wall tiles cover cells 0..3 and 236..238 on each side, the cells under the border
            // blocks.
            if (c < kBorderCells || r < kBorderCells || c >= last || r >= last) {
                Put(file, kTileLayerOffset, c, r,
                    TileValueOfKind(style.wall, static_cast<int>(Hash(seed, r, c) % 18)));
            }
        }
    }

    // A few ruins and a pond in the far corner: solid blocks, and a no-entry pond that shots cross.
    for (int k = 0; k < 5; ++k) {
        // Ruin corners fall in 158..217, so a 4-cell ruin ends by cell 220, inside the map and
        // clear of the border at 236.
        const int c = kDecorFirstCell + 8 + static_cast<int>(Hash(seed, k, 1) % 60);
        const int r = kDecorFirstCell + 8 + static_cast<int>(Hash(seed, k, 2) % 60);
        Put(file, kSolidLayerOffset, c, r, kBlockValue);
        for (int dr = 0; dr < kBlockCells; ++dr) {
            for (int dc = 0; dc < kBlockCells; ++dc) {
                // dc + dr * 4 runs 0..15, so each of a ruin's 16 tiles uses a different wall
                // variant.
                Put(file, kTileLayerOffset, c + dc, r + dr, TileValueOfKind(style.wall, dc + dr * 4));
            }
        }
    }
    const int pond = kDecorFirstCell + 2;
    // The pond's block goes into the no-entry layer instead of the solid one, covering cells
    // 152..155 each way.
    Put(file, kNoEntryLayerOffset, pond, pond, kBlockValue);
    for (int dr = 0; dr < kBlockCells; ++dr) {
        for (int dc = 0; dc < kBlockCells; ++dc) {
            Put(file, kTileLayerOffset, pond + dc, pond + dr, TileValueOfKind(style.pond, dc + dr * 4));
        }
    }
    return file;
}

bool WriteMapFiles(const std::string& dataDir, const OutputPolicy& policy, std::string* error) {
    for (int n = 2; n <= 8; ++n) {
        char name[64];
        // Produces "/Map/MapData_002.dat" through "/Map/MapData_008.dat".
        std::snprintf(name, sizeof name, "/Map/MapData_00%d.dat", n);
        const std::string path = dataDir + name;
        // BuildMapFile runs only for files the policy wants; the first failed write stops the
        // loop, leaving later maps unwritten.
        if (policy.NeedsWriting(path) && !WriteFileBytes(path, BuildMapFile(n), error)) return false;
    }
    return true;
}
