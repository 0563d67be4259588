// Image loading through the file layer's table, and sub-images cut from sheets.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/media/kit_draw.h"
#include "platform/file/kit_file.h"
#include "platform/file/kit_stream_routing.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_kit.h"
#include "tests/support/media_fixtures.h"

namespace {

// Every pixel distinct: 0x00YYXX.
std::uint32_t Coordinates(int x, int y) {
    // For example, pixel (3,2) packs to 0x0203. The packing stays unique only while x and y are
    // below 256, and the sheets here are at most 10 wide.
    return static_cast<std::uint32_t>((y << 8) | x);
}

// Starts the headless kit and loads a 10x8 sheet from a subfolder of the scratch folder, so every
// test begins with a valid sheet handle.
class KitImages : public HeadlessKit {
  protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        // Each pixel is coloured by Coordinates, so a captured pixel shows where in the sheet it
        // came from.
        sheetPath_ = folder_.Write("Data01/Sheet.bmp", MakeBmp24(10, 8, Coordinates));
        sheet_ = LoadImageFile(sheetPath_.c_str(), 0);
        ASSERT_GT(sheet_, 0);
    }
    ScratchFolder folder_;
    std::string sheetPath_;
    int sheet_ = 0;
};

TEST_F(KitImages, SheetReportsItsSize) {
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(sheet_, &w, &h), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 8);
}

// Only the extent is clipped, never the origin. (8,6) with 4x4 overhangs the 10x8 sheet by two
// each way and becomes 2x2. (0,0) with 100x100 becomes the whole 10x8. A negative origin, an
// origin on or past the edge (x=10 or y=8) and a zero or negative size are refused.
TEST_F(KitImages, SubImagesAreRefusedOrClippedToTheSheet) {
    struct Case {
        int x, y, w, h;
        int expectW, expectH; // 0: refused
    };
    const Case cases[] = {
        {0, 0, 4, 4, 4, 4}, {8, 6, 4, 4, 2, 2},  {9, 7, 1, 1, 1, 1},  {0, 0, 100, 100, 10, 8},
        {3, 0, 7, 8, 7, 8}, {-1, 0, 2, 2, 0, 0}, {0, -1, 2, 2, 0, 0}, {10, 0, 1, 1, 0, 0},
        {0, 8, 1, 1, 0, 0}, {0, 0, 0, 3, 0, 0},  {0, 0, 3, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // The result is -1 for a refused case and a positive handle otherwise.
        const int handle = DeriveSubImage(c.x, c.y, c.w, c.h, sheet_);
        if (c.expectW == 0) {
            EXPECT_EQ(handle, -1);
            continue;
        }
        ASSERT_GT(handle, 0);
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(handle, &w, &h), 0);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
    }
}

TEST_F(KitImages, SubImagesOfBadSourcesAreRefused) {
    // A handle that was valid and has since been deleted, to show that stale handles are refused
    // like handles that were never issued.
    const int released = DeriveSubImage(0, 0, 2, 2, sheet_);
    ASSERT_EQ(DeleteHandle(released), 0);
    for (int source : {0, -1, 4000, 70000, released})
        EXPECT_EQ(DeriveSubImage(0, 0, 1, 1, source), -1) << source;
}

// The first sub-image covers sheet x 3..6 and y 2..4. Asking its sub-image for 10x10 from (1,1)
// leaves the 3x2 that remains inside it. That sub-image's pixel (0,0) is sheet pixel (3+1, 2+1) =
// (4,3).
TEST_F(KitImages, SubImageSharesTheSheetsPixelsAtItsOffset) {
    const int sub = DeriveSubImage(3, 2, 4, 3, sheet_);
    const int subOfSub = DeriveSubImage(1, 1, 10, 10, sub); // clipped to the sub-image, not the sheet
    int w = 0, h = 0;
    const auto pixels = KitTestCaptureImage(subOfSub, &w, &h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    for (int y = 0; y < h; ++y) {
        // Captured pixels carry alpha in the low byte (opaque red reads 0xFF0000FF below).
        // Shifting right by 8 leaves the colour that Coordinates wrote.
        for (int x = 0; x < w; ++x) EXPECT_EQ(pixels[y * w + x] >> 8, Coordinates(4 + x, 3 + y));
    }
}

// A sub-image outlives its sheet. After deletion the sheet handle is refused for a second delete
// and for drawing, yet the sub still draws. Its first pixel, sheet pixel (2,2), lands at the
// frame's top-left.
TEST_F(KitImages, SubImageDrawsOnAfterItsSheetIsReleased) {
    const int sub = DeriveSubImage(2, 2, 2, 2, sheet_);
    ASSERT_EQ(DeleteHandle(sheet_), 0);
    EXPECT_EQ(DeleteHandle(sheet_), -1);
    EXPECT_EQ(DrawImage(0, 0, sheet_, 0), -1);
    EXPECT_EQ(DrawImage(0, 0, sub, 0), 0);
    PresentFrame();
    EXPECT_EQ(KitTestCaptureFrame()[0] >> 8, Coordinates(2, 2));
}

// The loop cycles over all 80 sheet positions (i%10, (i/10)%8). The set drops duplicates, so 901
// entries mean no handle was issued twice, and every handle stays below 4096.
TEST_F(KitImages, HandlesForAWholeImageTable) {
    std::set<int> handles = {sheet_};
    for (int i = 0; i < 900; ++i) {
        const int handle = DeriveSubImage(i % 10, (i / 10) % 8, 1, 1, sheet_);
        ASSERT_GT(handle, 0) << i;
        handles.insert(handle);
    }
    EXPECT_EQ(handles.size(), 901u);
    EXPECT_LT(*handles.rbegin(), 4096);
}

// A header whose size fields were damaged: width and height at offsets 18 and 22.
std::vector<unsigned char> WithSize(std::vector<unsigned char> bmp, std::int32_t width, std::int32_t height) {
    // Both values are written as little-endian 32-bit fields. The cast to unsigned keeps a
    // negative height's two's-complement bytes.
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = static_cast<unsigned char>((static_cast<std::uint32_t>(width) >> (8 * i)) & 0xFF);
        bmp[22 + i] = static_cast<unsigned char>((static_cast<std::uint32_t>(height) >> (8 * i)) & 0xFF);
    }
    return bmp;
}

// Every case is refused: an oversized image, zero sizes, a negative width, and 12x8 and 10x9,
// which claim one more column or row than the 10x8 pixel data holds.
TEST_F(KitImages, DamagedSizesAreRefusedBeforeDecoding) {
    const std::vector<unsigned char> good = MakeBmp24(10, 8, Coordinates);
    for (auto size : {std::pair<int, int>{30000, 30000}, {0, 8}, {10, 0}, {-10, 8}, {12, 8}, {10, 9}}) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        // The same name is rewritten on each pass, so each load reads the copy just damaged.
        const std::string path = folder_.Write("damaged.bmp", WithSize(good, size.first, size.second));
        EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    }
    // Rows stored top to bottom are a sound header too.
    const std::string path = folder_.Write("topdown.bmp", WithSize(good, 10, -8));
    // A height of -8 marks rows stored top to bottom. The loader accepts it and reports the height
    // as a positive 8.
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    EXPECT_EQ(h, 8);
}

TEST_F(KitImages, FilesThatAreNotImagesGiveMinusOne) {
    // "BM" followed by nine bytes is too short to hold the headers.
    const std::vector<unsigned char> notBmp = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<unsigned char> cut = MakeBmp24(10, 8, Coordinates);
    // The second case is a valid file cut to half its length.
    cut.resize(cut.size() / 2);
    for (const auto& file : {notBmp, cut, std::vector<unsigned char>{}}) {
        const std::string path = folder_.Write("bad.bmp", file);
        EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    }
    EXPECT_EQ(LoadImageFile((folder_.path() + "/missing.bmp").c_str(), 0), -1);
    EXPECT_EQ(LoadImageFile(folder_.path().c_str(), 0), -1); // a folder
    EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
    // Unlike the file-layer tests, this counts from zero: no failed load may leave a plain file
    // open.
    EXPECT_EQ(KitTestOpenPlainFiles(), 0);
}

// A table that records what the loaders open, passing everything to the plain set.
struct OpenRecord {
    // Every path asked for, including opens that failed, while opens counts only the handles that
    // were not 0. It is a global so the free functions installed in the table can reach it.
    std::vector<std::string> paths;
    int opens = 0;
    int closes = 0;
};
OpenRecord g_record;

KitFileHandle CountingOpen(const char* path, int cacheFlag, int third, int asyncFlag) {
    // The path is recorded before the call, so a failed open still appears in paths.
    g_record.paths.emplace_back(path);
    const KitFileHandle handle = kPlainStreamSet.open(path, cacheFlag, third, asyncFlag);
    if (handle != 0) ++g_record.opens;
    return handle;
}

int CountingClose(KitFileHandle handle) {
    ++g_record.closes;
    return kPlainStreamSet.close(handle);
}

// Installs the plain set with open and close swapped for the counting versions, and puts back the
// saved table when it goes out of scope. It builds on the plain set, not on the table it replaces.
class CountingTable {
  public:
    CountingTable() : saved_(InstalledStreamSet()) {
        // Resetting the record makes each test count only its own opens.
        g_record = OpenRecord{};
        StreamFunctionTable counting = kPlainStreamSet;
        counting.open = CountingOpen;
        counting.close = CountingClose;
        SelectDefaultStreamSet(&counting);
    }
    ~CountingTable() { SelectDefaultStreamSet(&saved_); }

  private:
    StreamFunctionTable saved_;
};

TEST_F(KitImages, ImagesAreReadThroughTheStreamTable) {
    CountingTable table;
    const int image = LoadImageFile(sheetPath_.c_str(), 0);
    EXPECT_GT(image, 0);
    ASSERT_FALSE(g_record.paths.empty());
    EXPECT_EQ(g_record.paths.back(), sheetPath_);
    // Equal counts mean every file the loader opened was closed again.
    EXPECT_EQ(g_record.opens, g_record.closes);
    EXPECT_EQ(KitTestOpenPlainFiles(), 0);
}

TEST_F(KitImages, LoaderChecksTheFileIsThereBeforeReadingIt) {
    CountingTable table;
    EXPECT_GT(LoadImageFile(sheetPath_.c_str(), 0), 0);
    // A successful load opens the sheet twice: once to check that it is there, once to read it.
    // Both handles are closed.
    EXPECT_EQ(g_record.paths, (std::vector<std::string>{sheetPath_, sheetPath_}));
    EXPECT_EQ(g_record.opens, 2);
    EXPECT_EQ(g_record.closes, 2);

    // Resetting between the halves makes the second half count from zero.
    g_record = OpenRecord{};
    EXPECT_EQ(LoadImageFile((folder_.path() + "/missing.bmp").c_str(), 0), -1);
    EXPECT_EQ(g_record.paths.size(), 1u); // a missing file is not asked for twice
    // No close is recorded because the one open failed and returned handle 0.
    EXPECT_EQ(g_record.closes, 0);
}

TEST_F(KitImages, AnImageTheTableCannotOpenIsNotLoadedByPath) {
    // The counting table is set up first, so its destructor runs last and restores the table that
    // was there before the refusing one.
    CountingTable table;
    StreamFunctionTable refusing = InstalledStreamSet();
    // Every open is refused. The load must then fail instead of reaching the file by some other
    // route.
    refusing.open = [](const char*, int, int, int) -> KitFileHandle { return 0; };
    SelectDefaultStreamSet(&refusing);
    EXPECT_EQ(LoadImageFile(sheetPath_.c_str(), 0), -1);
}

// A one-row BMP: bits per pixel, compression, the colour table (palette entries 0x00RRGGBB, or the three
// channel masks), and the pixel bytes as stored.
std::vector<unsigned char> OneRowBmp(int bits, int compression, int width,
                                     const std::vector<std::uint32_t>& table,
                                     const std::vector<unsigned char>& data) {
    // The file is a 14-byte file header, a 40-byte info header, 4 bytes per table entry, then the
    // pixel bytes. With three entries the pixels start at 14+40+12 = 66. Each put writes its value
    // little-endian.
    std::vector<unsigned char> out = {'B', 'M'};
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(table.size());
    put(offset + static_cast<std::uint32_t>(data.size()), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(1, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(bits), 2);
    put(static_cast<std::uint32_t>(compression), 4);
    put(static_cast<std::uint32_t>(data.size()), 4);
    put(2835, 4);
    put(2835, 4);
    // The colours-used field gives the table length only for palette formats. For 16-bit images it
    // stays 0, so the three entries are read as channel masks.
    put(bits <= 8 ? static_cast<std::uint32_t>(table.size()) : 0, 4);
    put(0, 4);
    for (std::uint32_t entry : table) put(entry, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Rows are padded to four bytes: three 16-bit pixels take 6 bytes plus 2 zeros, and three 24-bit
// pixels take 9 plus 3. Each case checks that the key gets alpha 0, that red comes out as exactly
// opaque 0xFF0000FF, and that the darker green stays opaque.
TEST_F(KitImages, PureGreenIsTransparentInEveryPixelFormat) {
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    };
    // Each file holds three pixels: pure green (the key), red, and a green one step darker in the file's
    // own format, which must stay visible.
    const Case cases[] = {
        {"16-bit 5-6-5",
         OneRowBmp(16, 3, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0xF8, 0xC0, 0x07, 0, 0})},
        {"16-bit 5-5-5", OneRowBmp(16, 0, 3, {}, {0xE0, 0x03, 0x00, 0x7C, 0xC0, 0x03, 0, 0})},
        {"24-bit", OneRowBmp(24, 0, 3, {}, {0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFE, 0x00, 0, 0, 0})},
        {"32-bit", OneRowBmp(32, 0, 3, {}, {0x00, 0xFF, 0x00, 0, 0x00, 0x00, 0xFF, 0, 0x00, 0xFE, 0x00, 0})},
        {"8-bit palette", OneRowBmp(8, 0, 3, {0x00FF00, 0xFF0000, 0x00FE00}, {0, 1, 2, 0})},
        {"8-bit RLE", OneRowBmp(8, 1, 3, {0x00FF00, 0xFF0000, 0x00FE00}, {1, 0, 1, 1, 1, 2, 0, 0, 0, 1})},
        {"4-bit RLE", OneRowBmp(4, 2, 3, {0x00FF00, 0xFF0000, 0x00FE00}, {2, 0x01, 1, 0x20, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.Write("format.bmp", c.file);
        const int image = LoadImageFile(path.c_str(), 0);
        ASSERT_GT(image, 0);
        int w = 0, h = 0;
        const auto pixels = KitTestCaptureImage(image, &w, &h);
        ASSERT_EQ(w, 3);
        ASSERT_EQ(h, 1);
        EXPECT_EQ(pixels[0] & 0xFF, 0u) << std::hex << pixels[0];
        EXPECT_EQ(pixels[1], 0xFF0000FFu) << std::hex << pixels[1];
        EXPECT_EQ(pixels[2] & 0xFF, 0xFFu) << std::hex << pixels[2];
        // Drawn with transparency, the key leaves what is below; without, it is drawn.
        ClearDrawTarget();
        // The first image is drawn on row 0 with transparency and the second on row 1 without.
        // frame[640] is taken as the start of row 1, where the key was drawn opaque.
        DrawImage(0, 0, image, 1);
        DrawImage(0, 1, image, 0);
        PresentFrame();
        const auto frame = KitTestCaptureFrame();
        // Where the key was skipped, the cleared target shows through as opaque black.
        EXPECT_EQ(frame[0], 0x000000FFu);
        EXPECT_NE(frame[640] >> 8, 0u);
        EXPECT_EQ(frame[1], 0xFF0000FFu);
    }
}

// This is a plain test without the headless fixture, so the kit is never started. Loading,
// creating a target, drawing and selecting the back buffer must all fail.
TEST(KitImagesBeforeStart, NothingLoadsOrDrawsWithoutAStartedKit) {
    ScratchFolder folder;
    const std::string path = folder.Write("a.bmp", MakeBmp24(2, 2, Coordinates));
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    EXPECT_EQ(CreateDrawTarget(640, 480, 0), -1);
    EXPECT_EQ(DrawImage(0, 0, 1, 0), -1);
    EXPECT_EQ(SelectDrawTarget(kBackBuffer), -1);
}

} // namespace
