/*
 * Checks the data set built by the make-data tool. Small readers of its own decode the written BMP
 * sheets, WAV sounds, map files and save file, and the results are tested against the game's image
 * cuts, sound lists and stage set-ups. The set is then built again into scratch folders to check
 * that the output is byte-identical and that failures carry a reason. Further checks cover an
 * OutputPolicy limited to stale files, which rewrites only files that are missing or older than
 * the running program or a watched folder tree. One test edits the shared save file, checks a
 * rebuild keeps the edit, and writes the original back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "game/enemy_setups.h"
#include "game/image_table.h"
#include "game/sound_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tools/make_data/make_data.h"

namespace {

// Returns the whole file, read 64 KiB at a time. A file that cannot be opened gives an empty
// vector, which callers treat as missing.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    unsigned char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// Little-endian reader. The top byte is cast to unsigned before the shift by 24, so a byte of 0x80
// or more does not shift into the sign bit of int. Callers must keep at + 3 inside the vector.
unsigned Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<unsigned>(b[at + 3]) << 24;
}
unsigned Le16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// A decoded 24-bit BMP: pixels as 0xRRGGBB, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
    // Row-major index. Callers must stay within width and height.
    unsigned At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Accepts only uncompressed 24-bit BMPs: the BM tag, 24 bits per pixel at offset 28 and
// compression 0 at offset 30. Width, height and pixel offset come from offsets 18, 22 and 10.
// Anything else, or a file too short for its rows, gives a picture of width 0.
Picture ReadBmp(const std::string& path) {
    Picture p;
    const std::vector<unsigned char> b = ReadFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le16(b, 28) != 24 || Le32(b, 30) != 0) return p;
    const int w = static_cast<int>(Le32(b, 18));
    const int h = static_cast<int>(Le32(b, 22));
    const std::size_t offset = Le32(b, 10);
    // Rows are padded to a multiple of four bytes. For example, width 2 needs 6 bytes, rounded up
    // to 8.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    if (w <= 0 || h <= 0 || b.size() < offset + rowBytes * h) return p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // BMP rows are stored bottom-up, so picture row 0 reads the file's last row.
        const unsigned char* row = &b[offset + rowBytes * (h - 1 - y)];
        for (int x = 0; x < w; ++x)
            p.pixels[static_cast<std::size_t>(y) * w + x] =
                row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
    }
    return p;
}

// Pure green is the background the character sheets are checked for, and the colour no tile or
// backdrop area may contain.
constexpr unsigned kGreen = 0x00FF00;

// Copies a w × h block row by row so two blocks compare as vectors. The block must lie inside the
// picture.
std::vector<unsigned> Cell(const Picture& p, int x, int y, int w, int h) {
    std::vector<unsigned> cell;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) cell.push_back(p.At(i, j));
    }
    return cell;
}

const std::string& Dir() {
    return TestDataDir();
}

// Builds the game's image cut table and checks that every cut fits inside its sheet. A cut's sheet
// number minus 8001 indexes kSheetFiles, so sheet 8001 is the first file.
TEST(MakeData, EverySheetIsA24BitBmpLargeEnoughForItsCuts) {
    std::vector<ImageCut> cuts(kImageCutCount);
    BuildImageCuts(cuts.data(), kImageCutCount);
    for (const SheetFile& sheet : kSheetFiles) {
        const Picture p = ReadBmp(Dir() + "/" + sheet.path);
        ASSERT_GT(p.width, 0) << sheet.path;
        for (const ImageCut& cut : cuts) {
            if (std::strcmp(kSheetFiles[cut.sheet - 8001].path, sheet.path) != 0) continue;
            EXPECT_LE(cut.x + cut.w, p.width) << sheet.path << " image " << cut.number;
            EXPECT_LE(cut.y + cut.h, p.height) << sheet.path << " image " << cut.number;
        }
    }
}

TEST(MakeData, CharactersLookDifferentAndShowFacingsAndSteps) {
    std::vector<std::vector<unsigned>> fronts;
    for (int k = 0; k < 8; ++k) {
        // Character 1 is on sheet index 15 and characters 2 to 8 on indexes 25 to 31. Each sheet
        // is 256 × 400, with five rows of 80-pixel-high cells. In every row the cells at x 0 and x
        // 64 must differ, and the first cells of all five rows must differ from each other.
        const Picture p = ReadBmp(Dir() + "/" + kSheetFiles[k == 0 ? 15 : 24 + k].path);
        ASSERT_EQ(p.width, 256);
        ASSERT_EQ(p.height, 400);
        fronts.push_back(Cell(p, 0, 0, 64, 80));
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(p.At(0, 80 * r), kGreen) << "background of character " << k + 1;
            EXPECT_NE(Cell(p, 0, 80 * r, 64, 80), Cell(p, 64, 80 * r, 64, 80))
                << "walk frames " << k + 1 << " " << r;
            for (int r2 = r + 1; r2 < 5; ++r2) {
                EXPECT_NE(Cell(p, 0, 80 * r, 64, 80), Cell(p, 0, 80 * r2, 64, 80))
                    << "views " << k + 1 << ": " << r << " " << r2;
            }
        }
    }
    // The front cells of all eight characters must differ pairwise.
    for (int a = 0; a < 8; ++a) {
        for (int b = a + 1; b < 8; ++b)
            EXPECT_NE(fronts[a], fronts[b]) << "characters " << a + 1 << " and " << b + 1;
    }
}

TEST(MakeData, TilesAndBackdropsHaveNoTransparentPixels) {
    struct Area {
        const char* path;
        int x, y, w, h;
    };
    const Area areas[] = {
        {"Data01/NEVARPG_MAP01.bmp", 0, 0, 288, 512},  {"Data01/KSPN_Map01.bmp", 0, 0, 288, 512},
        {"Data01/KSPN_TitleBack.bmp", 0, 0, 256, 256}, {"Data01/KSPN_System01.bmp", 48, 48, 32, 32},
        {"Data01/KSPN_System01.bmp", 0, 416, 32, 32},  {"Data01/KSPN_System01.bmp", 0, 128, 480, 128},
    };
    // The width assertion also fails for an unreadable file, whose width is 0.
    for (const Area& a : areas) {
        const Picture p = ReadBmp(Dir() + "/" + a.path);
        ASSERT_GE(p.width, a.x + a.w);
        const std::vector<unsigned> cell = Cell(p, a.x, a.y, a.w, a.h);
        EXPECT_EQ(std::count(cell.begin(), cell.end(), kGreen), 0) << a.path << " at " << a.x << "," << a.y;
    }
}

// A mono 16-bit PCM WAV as ReadWav accepts it. ok stays false for anything else.
struct Wav {
    bool ok = false;
    std::vector<short> samples;
    unsigned rate = 0;
};

// Accepts only the plain 44-byte header layout: RIFF/WAVE with the fmt chunk first, PCM format 1,
// one channel, 16 bits, and the data chunk right after at offset 36. The data size must be even
// and match both the file length and the RIFF size (36 + size), so any extra chunk makes the file
// fail.
Wav ReadWav(const std::string& path) {
    Wav w;
    const std::vector<unsigned char> b = ReadFile(path);
    if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVEfmt ", 8) != 0)
        return w;
    if (Le16(b, 20) != 1 || Le16(b, 22) != 1 || Le16(b, 34) != 16 || std::memcmp(&b[36], "data", 4) != 0)
        return w;
    const unsigned size = Le32(b, 40);
    if (size % 2 != 0 || b.size() != 44 + size || Le32(b, 4) != 36 + size) return w;
    w.rate = Le32(b, 24);
    // Each sample is a signed little-endian 16-bit value.
    for (unsigned i = 0; i < size; i += 2) w.samples.push_back(static_cast<short>(Le16(b, 44 + i)));
    w.ok = true;
    return w;
}

// Effects must last between 0.02 and 1.5 seconds and peak above 3000. Music tracks must last
// between 2 and 20 seconds, and each must differ from every earlier one.
TEST(MakeData, SoundsAreShortPcmAndMusicLoopsWithoutAClick) {
    for (const SoundFile& effect : kSoundEffectFiles) {
        const Wav w = ReadWav(Dir() + "/" + effect.path);
        ASSERT_TRUE(w.ok) << effect.path;
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.02) << effect.path;
        EXPECT_LT(seconds, 1.5) << effect.path;
        EXPECT_GT(*std::max_element(w.samples.begin(), w.samples.end()), 3000) << effect.path << " is silent";
    }
    std::vector<std::vector<short>> tracks;
    for (const SoundFile& music : kMusicFiles) {
        const Wav w = ReadWav(Dir() + "/" + music.path);
        ASSERT_TRUE(w.ok) << music.path;
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 2.0) << music.path;
        EXPECT_LT(seconds, 20.0) << music.path;
        // The end joins the start: both ends near silence, so the loop point does not click.
        EXPECT_LT(std::abs(w.samples.front()), 600) << music.path;
        EXPECT_LT(std::abs(w.samples.back()), 600) << music.path;
        EXPECT_LT(std::abs(w.samples.back() - w.samples.front()), 600) << music.path;
        for (const auto& other : tracks) EXPECT_NE(other, w.samples) << music.path;
        tracks.push_back(w.samples);
    }
}

struct WallBox {
    int x, y, w, h;
};

// Walls as the map's wall layers place them (value v: size code v - 1 at the cell's corner).
std::vector<WallBox> WallsOfMap(const std::vector<unsigned char>& map) {
    static const int kSizes[7][2] = {{32, 32},  {32, 64},  {64, 32},  {64, 64},
                                     {64, 128}, {128, 64}, {128, 128}};
    std::vector<WallBox> walls;
    // There are two wall layers at fixed byte offsets. Each holds 239 × 239 little-endian 32-bit
    // values, read row by row.
    for (std::size_t layer : {std::size_t{260001}, std::size_t{488485}}) {
        for (int r = 0; r < 239; ++r) {
            for (int c = 0; c < 239; ++c) {
                const int v = static_cast<int>(Le32(map, layer + 4 * (239 * r + c)));
                // Values outside 1 to 17 are empty. When v - 1 is 7 to 9 there is no size, so the
                // value is skipped. Values 11 to 17 reuse codes 0 to 6 through % 10; for example,
                // v = 12 gives code 1, a 32 × 64 box.
                if (v < 1 || v > 17) continue;
                const int code = (v - 1) % 10;
                if (v - 1 >= 7 && v - 1 <= 9) continue;
                // Each box starts at its cell's top-left corner, at 32 pixels per cell.
                walls.push_back(WallBox{32 * c, 32 * r, kSizes[code][0], kSizes[code][1]});
            }
        }
    }
    return walls;
}

// True when a square of half-size half centred on (cx, cy) strictly overlaps the wall; touching
// edges do not count. For a 32 × 32 wall at (0, 0) and centre (80, 16) with half 48, 80 - 48 = 32
// is not below 32, so there is no overlap.
bool Overlaps(const WallBox& wall, int cx, int cy, int half) {
    return cx + half > wall.x && cx - half < wall.x + wall.w && cy + half > wall.y &&
           cy - half < wall.y + wall.h;
}

// For each of the seven stages, the map file named by its set-up must be 1238485 bytes. Every tile
// value read from offset 10001 must be between 1 and 384, and the layer read from offset 1010001
// must be all zero.
TEST(MakeData, MapsHaveTilesABorderAndNothingInTheWayOfTheStages) {
    for (int stage = 1; stage <= 7; ++stage) {
        const StageSetUp* setUp = StageSetUpFor(stage);
        ASSERT_NE(setUp, nullptr);
        char name[64];
        // The name is built from mapFile; for example, mapFile 3 gives MapData_003.dat.
        std::snprintf(name, sizeof name, "/Map/MapData_00%d.dat", setUp->mapFile);
        const std::vector<unsigned char> map = ReadFile(Dir() + name);
        ASSERT_EQ(map.size(), 1238485u) << name;
        for (int cell = 0; cell < 239 * 239; ++cell) {
            const int tile = static_cast<int>(Le32(map, 10001 + 4 * cell));
            ASSERT_GE(tile, 1) << name;
            ASSERT_LE(tile, 384) << name;
            ASSERT_EQ(Le32(map, 1010001 + 4 * cell), 0u) << name;
        }
        const std::vector<WallBox> walls = WallsOfMap(map);
        EXPECT_LT(walls.size(), 1000u) << "the wall pool holds 1000";
        // The border closes the map on all four sides.
        bool top = false, bottom = false, left = false, right = false;
        // A side counts as closed when a wall touching it spans the coordinate 2000. The far sides
        // are at 239 × 32 = 7648 pixels.
        for (const WallBox& w : walls) {
            top = top || (w.y == 0 && w.x <= 2000 && w.x + w.w > 2000);
            left = left || (w.x == 0 && w.y <= 2000 && w.y + w.h > 2000);
            bottom = bottom || (w.y + w.h >= 239 * 32 && w.x <= 2000 && w.x + w.w > 2000);
            right = right || (w.x + w.w >= 239 * 32 && w.y <= 2000 && w.y + w.h > 2000);
        }
        EXPECT_TRUE(top && bottom && left && right) << name;
        // The start point must be clear in a 96-pixel square, and each placement in a 128-pixel
        // square.
        for (const WallBox& w : walls) {
            EXPECT_FALSE(Overlaps(w, setUp->startX, setUp->startY, 48)) << name << " start";
            for (int i = 0; i < setUp->placementCount; ++i) {
                const StagePlacement& p = setUp->placements[i];
                EXPECT_FALSE(Overlaps(w, p.x, p.y, 64)) << name << " placement " << i + 1;
            }
        }
    }
}

// The shipped save file is 34 bytes, and its 32-bit word at offset 4 is zero.
TEST(MakeData, SaveFileIsPresentButNotInitialised) {
    const std::vector<unsigned char> save = ReadFile(Dir() + "/save_data.dat");
    ASSERT_EQ(save.size(), 34u);
    EXPECT_EQ(Le32(save, 4), 0u);
}

// Builds the whole set into a fresh scratch folder and compares each file with the shared data
// folder byte for byte: the save file, every sheet and sound, and maps 2 to 8. Empty first reads
// are flagged, so a missing file cannot pass as equal.
TEST(MakeData, TheSameBytesOnEveryRun) {
    const ScratchFolder again;
    const char* pattern = again.path().c_str();
    ASSERT_FALSE(again.path().empty());
    std::string error;
    ASSERT_TRUE(MakeDataSet(pattern, &error)) << error;
    std::vector<std::string> files = {"save_data.dat"};
    for (const SheetFile& s : kSheetFiles) files.push_back(s.path);
    for (const SoundFile& s : kSoundEffectFiles) files.push_back(s.path);
    for (const SoundFile& s : kMusicFiles) files.push_back(s.path);
    for (int n = 2; n <= 8; ++n) files.push_back("Map/MapData_00" + std::to_string(n) + ".dat");
    for (const std::string& f : files) {
        const std::vector<unsigned char> first = ReadFile(Dir() + "/" + f);
        EXPECT_FALSE(first.empty()) << f;
        EXPECT_TRUE(first == ReadFile(std::string(pattern) + "/" + f)) << f;
    }
}

// Changes two bytes of the shared save file, rebuilds into the same folder and expects the changes
// kept. The original is written back at the end so other tests see it unchanged.
TEST(MakeData, MakingTheSetAgainKeepsThePlayersSaveFile) {
    const std::string path = Dir() + "/save_data.dat";
    const std::vector<unsigned char> original = ReadFile(path);
    std::vector<unsigned char> saved = original;
    saved[4] = 1;  // initialised
    saved[14] = 9; // Z on button 5
    ASSERT_TRUE(WriteFileBytes(path, saved));
    std::string error;
    EXPECT_TRUE(MakeDataSet(Dir().c_str(), &error)) << error;
    EXPECT_EQ(ReadFile(path), saved);
    ASSERT_TRUE(WriteFileBytes(path, original));
}

// A null folder and a path below a regular file both fail. The second error must name the file
// that is in the way.
TEST(MakeData, FailsWithAReasonWhenTheFolderCannotBeMade) {
    std::string error;
    EXPECT_FALSE(MakeDataSet(nullptr, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    const std::string underAFile = Dir() + "/save_data.dat/out";
    EXPECT_FALSE(MakeDataSet(underAFile.c_str(), &error));
    EXPECT_NE(error.find("save_data.dat"), std::string::npos) << error;
}

} // namespace

namespace {

// Sets both access and modification time to the given second. AT_SYMLINK_NOFOLLOW changes a link
// itself rather than its target.
void SetModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// This follows a full build. The map given fresh bytes now must be kept. The map dated to second 1
// must be rewritten with the tool's bytes. The removed title sheet must come back as a 640-wide
// BMP.
TEST(MakeData, AnUpdateWritesOnlyWhatIsMissingOrOlderThanTheTool) {
    const ScratchFolder folder;
    const std::string dir = folder.path();
    std::string error;
    ASSERT_TRUE(MakeDataSet(dir.c_str(), &error)) << error;
    const std::string edited = dir + "/Map/MapData_002.dat";
    const std::string stale = dir + "/Map/MapData_003.dat";
    const std::string removed = dir + "/Data01/KSPN_Title.bmp";
    const std::vector<unsigned char> staleBytes = ReadFile(stale);
    // The player's own map is newer than the tool (this test program stands for it); an old copy of
    // another map predates the tool, as after a rebuild.
    const std::vector<std::uint8_t> players = {1, 2, 3};
    ASSERT_TRUE(WriteFileBytes(edited, players));
    ASSERT_TRUE(WriteFileBytes(stale, players));
    SetModified(stale, 1);
    ASSERT_EQ(std::remove(removed.c_str()), 0);

    // The full build above writes everything. This policy, with the running program added,
    // rewrites only files older than it or missing.
    OutputPolicy policy = OutputPolicy::OnlyStale();
    ASSERT_TRUE(policy.AddRunningProgram(&error)) << error;
    ASSERT_TRUE(MakeDataSet(dir.c_str(), &error, policy)) << error;
    EXPECT_EQ(ReadFile(edited), std::vector<unsigned char>(players.begin(), players.end()));
    EXPECT_EQ(ReadFile(stale), staleBytes);
    EXPECT_EQ(ReadBmp(removed).width, 640);
}

// Files and folders are dated to second 1000, the archive to 2000 and the touched path to 3000.
// Touching a folder stands for a file removed from it, since a removal changes the folder's time.
// Each case has its own scratch folder, and a default OutputPolicy needs writing in every case.
TEST(OutputPolicy, AnArchiveIsMadeAgainWhenAnythingUnderItsFolderIsNewer) {
    struct Case {
        const char* what;
        const char* touched; // set to a time after the archive's; null: nothing is
        bool archiveThere;
        bool expected;
    };
    const Case cases[] = {
        {"everything older than the archive", nullptr, true, false},
        {"a file in a sub-folder changed", "Data/Sub/a.bin", true, true},
        {"a file removed from a sub-folder", "Data/Sub", true, true},
        {"the folder itself changed", "Data", true, true},
        {"no archive yet", nullptr, false, true},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const std::string data = folder.File("Data");
        folder.Write("Data/Sub/a.bin", {1});
        folder.Write("Data/b.bin", {2});
        if (c.archiveThere) folder.Write("Data.dat", {3});
        for (const char* path : {"Data/Sub/a.bin", "Data/b.bin", "Data/Sub", "Data"})
            SetModified(folder.File(path), 1000);
        if (c.archiveThere) SetModified(folder.File("Data.dat"), 2000);
        if (c.touched != nullptr) SetModified(folder.File(c.touched), 3000);

        std::string error;
        OutputPolicy policy = OutputPolicy::OnlyStale();
        ASSERT_TRUE(policy.AddFolderTree(data, &error)) << error;
        EXPECT_EQ(policy.NeedsWriting(folder.File("Data.dat")), c.expected) << c.what;
        EXPECT_TRUE(OutputPolicy().NeedsWriting(folder.File("Data.dat"))) << c.what;
    }
}

} // namespace
