/*
 * Builds the list that maps image numbers to rectangles on sheet files: kSheetFiles ties each
 * sheet number to a file, and BuildImageCuts emits one ImageCut per image number through CutList's
 * Add, Run and Grid helpers. CutList writes only while there is room but counts every cut, so a
 * call with a null buffer or a small capacity still returns the full number, and a second call can
 * then fill a buffer of that size. Sheet numbers in the cuts refer to the numbers listed in
 * kSheetFiles.
 */
#include "game/image_sheets.h"

#include "game/game_numbers.h"

// Thirty-two sheets, numbered 8001 to 8032 in order.
const SheetFile kSheetFiles[32] = {
    {8001, "Data01/KSPN_Char01.bmp"},         {8002, "Data01/NEVARPG_MAP01.bmp"},
    {8003, "Data01/KSPN_Bullet.bmp"},         {8004, "Data01/KSPN_NoEntry.bmp"},
    {8005, "Data01/KSPN_Object.bmp"},         {8006, "Data01/QMCH_Enemy01.bmp"},
    {8007, "Data01/KSPN_NoEntry.bmp"}, // the same file again: a second, independent handle
    {8008, "Data01/KSPN_Title.bmp"},          {8009, "Data01/KSPN_System01.bmp"},
    {8010, "Data01/KSPN_FaceIcon01.bmp"},     {8011, "Data01/KSPN_Effect01.bmp"},
    {8012, "Data01/KSPN_Effect02.bmp"},       {8013, "Data01/KSPN_System02.bmp"},
    {8014, "Data01/KSPN_Effect03.bmp"},       {8015, "Data01/KSPN_Title_PUSH.bmp"},
    {8016, "Data01/QMCH_Char01_Tessaly.bmp"}, {8017, "Data01/KSPN_NoEntry2.bmp"},
    {8018, "Data01/KSPN_Map01.bmp"},          {8019, "Data01/KSPN_System03.bmp"},
    {8020, "Data01/KSPN_System04.bmp"},       {8021, "Data01/KSPN_FaceIcon02.bmp"},
    {8022, "Data01/QMCH_Title.bmp"},          {8023, "Data01/KSPN_TitleBack.bmp"},
    {8024, "Data01/QMCH_strings.bmp"},        {8025, "Data01/QMCH_Char00_System.bmp"},
    {8026, "Data01/QMCH_Char02_Brumwen.bmp"}, {8027, "Data01/QMCH_Char01_Fenlow.bmp"},
    {8028, "Data01/QMCH_Char01_Ortansa.bmp"}, {8029, "Data01/QMCH_Char01_Velisse.bmp"},
    {8030, "Data01/QMCH_Char01_Caddow.bmp"},  {8031, "Data01/QMCH_Char01_Pimbrel.bmp"},
    {8032, "Data01/QMCH_Char01_Ilvane.bmp"},
};

namespace {

// Collects cuts in the order they are added; the table below adds them in increasing number order.
class CutList {
  public:
    // Holds the caller's buffer without owning it; a null buffer only counts.
    CutList(ImageCut* out, int capacity) : out_(out), capacity_(capacity) {}

    void Add(int number, int sheet, int x, int y, int w, int h) {
        // Past capacity the cut is dropped but still counted, so Count reports what a large enough
        // buffer would need.
        if (out_ != nullptr && count_ < capacity_) out_[count_] = ImageCut{number, sheet, x, y, w, h};
        ++count_;
    }
    // A run of equal rectangles stepping by (dx, dy): number first + k at (x + k dx, y + k dy).
    void Run(int first, int last, int sheet, int x, int y, int dx, int dy, int w, int h) {
        // Includes last: Run(12, 15, ...) with dy 16 puts 12 at y 0, 13 at 16, 14 at 32 and 15 at
        // 48.
        for (int k = 0; first + k <= last; ++k) Add(first + k, sheet, x + k * dx, y + k * dy, w, h);
    }
    // A grid: number base + rowStride r + c at (x0 + w c, y0 + h r).
    void Grid(int base, int rowStride, int rows, int columns, int sheet, int x0, int y0, int w, int h) {
        // Grid(501, 5, 5, 4, ...) with 64-pixel cells gives 501..504, 506..509 and so on; 507 is
        // row 1, column 1 at (64, 64), and 505 is never cut because the stride 5 exceeds the 4
        // columns.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                Add(base + rowStride * r + c, sheet, x0 + w * c, y0 + h * r, w, h);
        }
    }
    int Count() const { return count_; }

  private:
    ImageCut* out_;
    int capacity_;
    int count_ = 0;
};

// The seven wall-piece rectangles, in the order of the wall size codes.
constexpr int kWallPieces[7][4] = {
    {0, 0, 32, 32},   {0, 32, 32, 64},   {32, 0, 64, 32},    {32, 32, 64, 64},
    {0, 96, 64, 128}, {96, 32, 128, 64}, {64, 96, 128, 128},
};

// The two overlapping 6-column tile blocks of one tile sheet: columns 0..5, then columns 3..8.
void AddTileSheet(CutList& cuts, int firstNumber, int sheet) {
    // Each block is 16 rows of 6, which is 96 numbers. Block 1 starts at firstNumber + 96 and cuts
    // columns 3..8, so columns 3..5 are cut twice under two numbers. From 4001 the blocks take
    // 4001..4096 and 4097..4192, which is why the second sheet starts at 4193.
    for (int block = 0; block < 2; ++block) {
        const int base = firstNumber + 96 * block;
        const int firstColumn = 3 * block;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 6; ++c)
                cuts.Add(base + 6 * r + c, sheet, 32 * (firstColumn + c), 32 * r, 32, 32);
        }
    }
}

} // namespace

int BuildImageCuts(ImageCut* out, int capacity) {
    CutList cuts(out, capacity);

    cuts.Add(1, 8008, 0, 0, 640, 480);
    cuts.Add(kImageTitleLogo, 8022, 0, 0, 640, 480);
    cuts.Add(kImageTitleBackground, 8023, 0, 0, 256, 256);
    cuts.Add(10, 8009, 0, 0, 128, 128);
    cuts.Add(11, 8009, 128, 16, 112, 16);
    cuts.Run(12, 15, 8020, 0, 0, 0, 16, 100, 16);
    cuts.Add(kImageGaugeBack, 8013, 96, 0, 32, 64);
    cuts.Add(kImageGaugeFill, 8013, 128, 0, 16, 16);
    cuts.Run(18, 20, 8013, 0, 96, 0, 32, 128, 32);
    cuts.Add(kImageGaugeFlash, 8013, 128, 16, 16, 16);
    cuts.Add(kImageDialogueWindow, 8009, 0, 128, 480, 128);
    cuts.Add(kImageMenuBox, 8009, 48, 48, 32, 32);
    cuts.Add(kImageCursor, 8009, 192, 64, 32, 32);
    constexpr int kBoxPieces[9][2] = {{160, 256}, {224, 256}, {160, 320}, {224, 320}, {192, 256},
                                      {160, 288}, {224, 288}, {192, 320}, {192, 288}};
    // The nine box pieces take numbers 31..39 in the order listed.
    for (int k = 0; k < 9; ++k) cuts.Add(31 + k, 8009, kBoxPieces[k][0], kBoxPieces[k][1], 32, 32);
    cuts.Run(41, 45, 8009, 480, 128, 8, 0, 8, 32);
    cuts.Run(46, 48, 8009, 416, 256, 32, 0, 32, 32);
    cuts.Run(50, 61, 8009, 128, 96, 8, 0, 8, 16);
    cuts.Add(62, 8009, 224, 96, 16, 16);
    cuts.Run(70, 79, 8009, 256, 0, 32, 0, 32, 64);
    cuts.Run(80, 89, 8009, 256, 64, 32, 0, 32, 64);
    cuts.Run(91, 94, 8009, 288, 256, 32, 0, 32, 32);
    cuts.Run(95, 98, 8009, 288, 288, 32, 0, 32, 32);
    // Faces go every ten numbers, 101 to 141, stacked 80 pixels apart down the sheet; the next
    // loop does the same from 151 to 221 on a second sheet.
    for (int k = 0; k < 5; ++k) cuts.Add(101 + 10 * k, 8010, 0, 80 * k, 80, 80);
    for (int k = 0; k < 8; ++k) cuts.Add(151 + 10 * k, 8021, 0, 80 * k, 80, 80);
    cuts.Add(301, 8013, 0, 0, 128, 64);
    cuts.Run(302, 306, 8013, 128, 0, 32, 0, 32, 64);
    cuts.Add(307, 8013, 0, 64, 352, 64);
    cuts.Add(kImageBannerB, 8024, 128, 0, 608, 64);
    cuts.Add(kImageBannerA, 8024, 128, 64, 384, 64);
    cuts.Add(kImageStageClear, 8024, 128, 128, 352, 64);
    cuts.Add(kImageBackdrop, 8009, 0, 416, 32, 32);
    cuts.Run(401, 409, 8025, 0, 0, 32, 0, 32, 32);
    cuts.Grid(501, 5, 5, 4, 8001, 0, 0, 64, 64);
    cuts.Run(1001, 1005, 8003, 0, 0, 32, 0, 32, 32);
    cuts.Run(1011, 1012, 8003, 0, 32, 32, 0, 32, 32);
    cuts.Run(1101, 1106, 8011, 0, 0, 96, 0, 96, 96);
    cuts.Add(1107, 8011, 0, 96, 96, 96);
    cuts.Run(1111, 1115, 8003, 0, 64, 64, 0, 64, 64);
    cuts.Run(1121, 1125, 8012, 0, 0, 128, 0, 128, 128);
    cuts.Add(1126, 8012, 0, 128, 128, 128);
    cuts.Run(1131, 1135, 8014, 0, 0, 64, 0, 64, 64);
    cuts.Run(1141, 1145, 8014, 0, 64, 128, 0, 128, 128);
    cuts.Add(1146, 8014, 0, 192, 128, 128);
    // Nine rows of four 32×48 cells, grouped in threes: row 4, column 2 becomes 2001 + 20 + 5 + 2
    // = 2028 at (64, 192).
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 4; ++c)
            cuts.Add(2001 + 20 * (r / 3) + 5 * (r % 3) + c, 8006, 32 * c, 48 * r, 32, 48);
    }
    cuts.Add(kImageSpawner, 8005, 0, 0, 128, 128);
    cuts.Add(kImageGuard, 8005, 0, 128, 32, 48);
    cuts.Add(kImageGuardGlow, 8005, 32, 128, 64, 64);
    cuts.Add(kImageSwitch, 8006, 192, 0, 64, 64);
    cuts.Add(kImageBarrier, 8006, 192, 64, 64, 64);
    cuts.Add(kImageGoal, 8006, 192, 128, 64, 96);
    // The same seven pieces are cut from two sheets, as 3901..3907 and 3911..3917.
    for (int k = 0; k < 7; ++k) {
        cuts.Add(3901 + k, 8007, kWallPieces[k][0], kWallPieces[k][1], kWallPieces[k][2], kWallPieces[k][3]);
    }
    for (int k = 0; k < 7; ++k) {
        cuts.Add(3911 + k, 8017, kWallPieces[k][0], kWallPieces[k][1], kWallPieces[k][2], kWallPieces[k][3]);
    }
    AddTileSheet(cuts, 4001, 8002);
    AddTileSheet(cuts, 4193, 8018);
    constexpr int kCharacterSheets[8] = {8016, 8026, 8027, 8028, 8029, 8030, 8031, 8032};
    // Eight character sheets, each a 5×4 grid of 64×80 cells, starting at 6001, 6101 and so on up
    // to 6701.
    for (int k = 0; k < 8; ++k) cuts.Grid(6001 + 100 * k, 5, 5, 4, kCharacterSheets[k], 0, 0, 64, 80);

    // Can be larger than capacity; only the first capacity cuts were written.
    return cuts.Count();
}
