#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/image_table.h"
#include "platform/media/kit_draw.h"
#include "tests/support/game_fixture.h"

namespace {

// The numbers the image table fills, as runs of (first, last, step).
struct Run {
    int first, last, step;
};
// The step of 10 in the run 101 to 221 gives 13 numbers; the runs give 549 numbers in all.
constexpr Run kCutRuns[] = {
    {1, 3, 1},       {10, 24, 1},     {31, 39, 1},     {41, 48, 1},     {50, 62, 1},     {70, 89, 1},
    {91, 98, 1},     {101, 221, 10},  {301, 307, 1},   {311, 313, 1},   {351, 351, 1},   {401, 409, 1},
    {1001, 1005, 1}, {1011, 1012, 1}, {1101, 1107, 1}, {1111, 1115, 1}, {1121, 1126, 1}, {1131, 1135, 1},
    {1141, 1146, 1}, {3001, 3006, 1}, {3901, 3907, 1}, {3911, 3917, 1}, {4001, 4384, 1},
};

std::set<int> ExpectedCutNumbers() {
    std::set<int> numbers;
    for (const Run& run : kCutRuns) {
        for (int n = run.first; n <= run.last; n += run.step) numbers.insert(n);
    }
    // Grids whose rows leave gaps: 501 + 5r + c, the minions, the characters.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) numbers.insert(501 + 5 * r + c);
    }
    for (int r = 0; r < 9; ++r) {
        // Minion rows come in blocks of three per 20 numbers: r = 4 gives 2001 + 20 + 5 + c, 2026
        // to 2029; the three grids add 20 + 36 + 160 = 216 numbers, 765 with the runs.
        for (int c = 0; c < 4; ++c) numbers.insert(2001 + 20 * (r / 3) + 5 * (r % 3) + c);
    }
    for (int k = 0; k < 8; ++k) {
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 4; ++c) numbers.insert(6001 + 100 * k + 5 * r + c);
        }
    }
    return numbers;
}

// Sizes the buffer to kImageCutCount, then shrinks it to the count BuildImageCuts returns.
std::vector<ImageCut> AllCuts() {
    std::vector<ImageCut> cuts(kImageCutCount);
    const int count = BuildImageCuts(cuts.data(), kImageCutCount);
    cuts.resize(count);
    return cuts;
}

// Linear search by number; nullptr when no cut has it.
const ImageCut* FindCut(const std::vector<ImageCut>& cuts, int number) {
    for (const ImageCut& cut : cuts) {
        if (cut.number == number) return &cut;
    }
    return nullptr;
}

TEST(ImageCuts, ExactlyTheTableNumbersEachOnceInIncreasingOrder) {
    // A null buffer with capacity 0 still returns 765, so the return is the full count, not the
    // number written.
    EXPECT_EQ(BuildImageCuts(nullptr, 0), 765);
    const std::vector<ImageCut> cuts = AllCuts();
    ASSERT_EQ(cuts.size(), 765u);
    std::set<int> seen;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_TRUE(seen.insert(cuts[i].number).second) << "number cut twice: " << cuts[i].number;
        if (i > 0) {
            EXPECT_LT(cuts[i - 1].number, cuts[i].number);
        }
        EXPECT_GE(cuts[i].sheet, 8001);
        EXPECT_LE(cuts[i].sheet, 8032);
        EXPECT_GT(cuts[i].w, 0);
        EXPECT_GT(cuts[i].h, 0);
    }
    EXPECT_EQ(seen, ExpectedCutNumbers());
}

TEST(ImageCuts, ASmallCapacityIsNeverOverrun) {
    // Five entries prefilled with -7 and a capacity of 3: only entries 0 to 2 are written, and the
    // return is still the full 765.
    ImageCut cuts[5];
    for (ImageCut& cut : cuts) cut = ImageCut{-7, -7, -7, -7, -7, -7};
    EXPECT_EQ(BuildImageCuts(cuts, 3), 765);
    EXPECT_EQ(cuts[0].number, 1);
    EXPECT_EQ(cuts[2].number, 3);
    EXPECT_EQ(cuts[3].number, -7);
    EXPECT_EQ(cuts[4].number, -7);
}

TEST(ImageCuts, RectanglesOfTheTable) {
    struct Case {
        int number, sheet, x, y, w, h;
    };
    const Case cases[] = {
        {2, 8022, 0, 0, 640, 480},       {11, 8009, 128, 16, 112, 16},   {15, 8020, 0, 48, 100, 16},
        {20, 8013, 0, 160, 128, 32},     {21, 8013, 128, 16, 16, 16},    {33, 8009, 160, 320, 32, 32},
        {39, 8009, 192, 288, 32, 32},    {45, 8009, 512, 128, 8, 32},    {61, 8009, 216, 96, 8, 16},
        {79, 8009, 544, 0, 32, 64},      {98, 8009, 384, 288, 32, 32},   {141, 8010, 0, 320, 80, 80},
        {221, 8021, 0, 560, 80, 80},     {306, 8013, 256, 0, 32, 64},    {311, 8024, 128, 0, 608, 64},
        {313, 8024, 128, 128, 352, 64},  {351, 8009, 0, 416, 32, 32},    {409, 8025, 256, 0, 32, 32},
        {524, 8001, 192, 256, 64, 64},   {1005, 8003, 128, 0, 32, 32},   {1012, 8003, 32, 32, 32, 32},
        {1107, 8011, 0, 96, 96, 96},     {1115, 8003, 256, 64, 64, 64},  {1126, 8012, 0, 128, 128, 128},
        {1145, 8014, 512, 64, 128, 128}, {1146, 8014, 0, 192, 128, 128}, {2021, 8006, 0, 144, 32, 48},
        {2054, 8006, 96, 384, 32, 48},   {3002, 8005, 0, 128, 32, 48},   {3006, 8006, 192, 128, 64, 96},
        {3906, 8007, 96, 32, 128, 64},   {3917, 8017, 64, 96, 128, 128}, {4096, 8002, 160, 480, 32, 32},
        {4192, 8002, 256, 480, 32, 32},  {4193, 8018, 0, 0, 32, 32},     {4384, 8018, 256, 480, 32, 32},
        {6024, 8016, 192, 320, 64, 80},  {6101, 8026, 0, 0, 64, 80},     {6724, 8032, 192, 320, 64, 80},
    };
    const std::vector<ImageCut> cuts = AllCuts();
    for (const Case& c : cases) {
        const ImageCut* cut = FindCut(cuts, c.number);
        ASSERT_NE(cut, nullptr) << c.number;
        EXPECT_EQ(cut->sheet, c.sheet) << c.number;
        EXPECT_EQ(cut->x, c.x) << c.number;
        EXPECT_EQ(cut->y, c.y) << c.number;
        EXPECT_EQ(cut->w, c.w) << c.number;
        EXPECT_EQ(cut->h, c.h) << c.number;
    }
}

TEST(ImageCuts, OverlappingTileColumnsShowTheSameCells) {
    const std::vector<ImageCut> cuts = AllCuts();
    // For each base, numbers base + 6r + k with k from 4 to 6 and the numbers 93 higher share
    // sheet and position over 16 rows; r = 0, k = 4 pairs 4004 with 4101.
    for (int sheetBase : {4000, 4192}) {
        for (int r = 0; r < 16; ++r) {
            for (int k = 4; k <= 6; ++k) {
                const ImageCut* a = FindCut(cuts, sheetBase + 6 * r + k);
                const ImageCut* b = FindCut(cuts, sheetBase + 6 * r + 93 + k);
                ASSERT_NE(a, nullptr);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(a->sheet, b->sheet);
                EXPECT_EQ(a->x, b->x) << a->number << " " << b->number;
                EXPECT_EQ(a->y, b->y);
            }
        }
    }
    const ImageCut* a = FindCut(cuts, 4004);
    EXPECT_EQ(a->x, 96);
    EXPECT_EQ(a->y, 0);
}

TEST(ImageCuts, SheetFilesInLoadOrder) {
    // kSheetFiles lists the 32 sheets in number order, 8001 to 8032.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(kSheetFiles[i].number, 8001 + i);
    EXPECT_STREQ(kSheetFiles[3].path, kSheetFiles[6].path); // 8004 and 8007: one file, two handles
    EXPECT_STREQ(kSheetFiles[25].path, "Data01/QMCH_Char02_Brumwen.bmp");
}

class LoadedImages : public ::testing::Test {
  protected:
    // Each test of this fixture starts the game headless and stops it afterwards.
    void SetUp() override { ASSERT_TRUE(StartGameHeadless()); }
    void TearDown() override { StopGameHeadless(); }
};

TEST_F(LoadedImages, EveryCutHasAHandleOfItsSizeAndNothingElseIsFilled) {
    const std::vector<ImageCut> cuts = AllCuts();
    std::set<int> filled;
    for (const ImageCut& cut : cuts) {
        filled.insert(cut.number);
        int w = 0;
        int h = 0;
        ASSERT_GT(ImageTable[cut.number], 0) << cut.number;
        ASSERT_EQ(GetImageSize(ImageTable[cut.number], &w, &h), 0) << cut.number;
        EXPECT_EQ(w, cut.w) << cut.number;
        EXPECT_EQ(h, cut.h) << cut.number;
    }
    for (int n = 8001; n <= 8032; ++n) {
        filled.insert(n);
        EXPECT_GT(ImageTable[n], 0) << n;
    }
    // The file shared by sheets 8004 and 8007 still yields two different handles.
    EXPECT_NE(ImageTable[8004], ImageTable[8007]);
    // Every number neither cut nor sheet must stay 0.
    for (int n = 0; n < kImageTableSize; ++n) {
        if (filled.count(n) == 0) {
            EXPECT_EQ(ImageTable[n], 0) << n;
        }
    }
}

// Renames a file of the per-process data set for the life of the object.
class HiddenPath {
  public:
    // The renamed path gets a ".hidden" suffix; ok_ records whether the rename worked, and the
    // destructor renames back only then, so a failed hide never moves another file into place.
    explicit HiddenPath(const std::string& relative)
        : path_(TestDataDir() + "/" + relative), hidden_(path_ + ".hidden") {
        ok_ = std::rename(path_.c_str(), hidden_.c_str()) == 0;
    }
    ~HiddenPath() {
        if (ok_) std::rename(hidden_.c_str(), path_.c_str());
    }
    bool ok() const { return ok_; }

  private:
    std::string path_, hidden_;
    bool ok_;
};

TEST(ImagesWithMissingFiles, AMissingSheetFailsOnlyItsOwnCuts) {
    TestDataDir();
    HiddenPath hidden("Data01/KSPN_Effect03.bmp");
    ASSERT_TRUE(hidden.ok());
    ASSERT_TRUE(StartGameHeadless());
    // With that sheet file gone, sheet 8014 and its cuts (1131 to 1135 and 1141 to 1146) read -1,
    // while cut 1101 and sheet 8015 still load.
    EXPECT_EQ(ImageTable[8014], -1);
    for (int n : {1131, 1132, 1133, 1134, 1135, 1141, 1142, 1143, 1144, 1145, 1146})
        EXPECT_EQ(ImageTable[n], -1) << n;
    EXPECT_GT(ImageTable[1101], 0);
    EXPECT_GT(ImageTable[8015], 0);
    StopGameHeadless();
}

TEST(ImagesWithMissingFiles, WithoutTheImageFolderEveryFilledNumberFails) {
    TestDataDir();
    HiddenPath hidden("Data01");
    ASSERT_TRUE(hidden.ok());
    ASSERT_TRUE(StartGameHeadless());
    for (const ImageCut& cut : AllCuts()) EXPECT_EQ(ImageTable[cut.number], -1) << cut.number;
    for (int n = 8001; n <= 8032; ++n) EXPECT_EQ(ImageTable[n], -1) << n;
    // With the whole folder gone, every cut and sheet reads -1, while 0 and 4385, one past the
    // last cut 4384, stay 0: failure marks only the numbers the table fills.
    EXPECT_EQ(ImageTable[0], 0);
    EXPECT_EQ(ImageTable[4385], 0);
    StopGameHeadless();
}

} // namespace
