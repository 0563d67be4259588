/*
 * Paints every sprite sheet file and writes it as a BMP. The table of image cuts is built once and
 * cached, and a sheet number is matched to its file through kSheetFiles, so numbers that share a
 * path count as one file. SheetFileSize sizes each canvas to hold all cuts from that file.
 * WriteSheetFiles fills the canvas with kKeyGreen and paints it in one of three ways: tile sheets
 * cell by cell, cut sheets picture by picture in two passes, and files with no cuts with a
 * fallback picture.
 */
#include "tools/make_data/sheet_set.h"

#include <algorithm>
#include <cstring>

#include "game/image_sheets.h"
#include "tools/make_data/bmp_writer.h"
#include "tools/make_data/pixel_font.h"
#include "tools/make_data/sprite_painter.h"
#include "tools/make_data/tile_layout.h"

namespace {

// The first call fills the static array; every later call returns that same array without
// rebuilding it.
const ImageCut* AllCuts() {
    static ImageCut cuts[kImageCutCount];
    static bool built = false;
    if (!built) {
        BuildImageCuts(cuts, kImageCutCount);
        built = true;
    }
    return cuts;
}

// Returns the path of the first entry with this number, or nullptr when no entry has it.
const char* PathOfSheet(int sheetNumber) {
    for (const SheetFile& s : kSheetFiles) {
        if (s.number == sheetNumber) return s.path;
    }
    return nullptr;
}

// Compares paths, not numbers, so two numbers that load one file match; a number with no entry
// matches nothing, not even itself.
bool SameFile(int a, int b) {
    const char* pa = PathOfSheet(a);
    const char* pb = PathOfSheet(b);
    return pa != nullptr && pb != nullptr && std::strcmp(pa, pb) == 0;
}

// Pictures the game never shows are painted first, so that a shown picture overlapping one wins.
bool NeverShown(int n) {
    return n == 1 || n == 10 || n == 11 || (n >= 13 && n <= 15) || n == 19 || n == 20 ||
           (n >= 31 && n <= 38) || (n >= 41 && n <= 45) || (n >= 50 && n <= 62) || (n >= 80 && n <= 89) ||
           (n >= 301 && n <= 307) || (n >= 501 && n <= 524) || n == 1002 || (n >= 1111 && n <= 1126) ||
           n == 1135 || (n >= 2001 && n <= 2014) || (n >= 3901 && n <= 3917);
}

// Turns an image number into a painter and its arguments by range, with the first matching range
// winning. For 2027: within = 26 % 20 = 6, giving design 1, view row 1, frame 1. For 6213: 212
// gives character 2, within 12, view row 2, frame 2.
void PaintCut(Canvas& c, const ImageCut& cut) {
    const Rect r{cut.x, cut.y, cut.w, cut.h};
    const int n = cut.number;
    if (n >= 101 && n <= 141) {
        // Ten numbers per speaker: 101 gives speaker 0 and 141 gives speaker 4.
        PaintSpeakerFace(c, r, (n - 101) / 10);
    } else if (n >= 151 && n <= 221) {
        PaintCharacterFace(c, r, (n - 151) / 10);
    } else if (n >= 401 && n <= 408) {
        PaintCharacterIcon(c, r, n - 401);
    } else if (n >= 501 && n <= 524) {
        PaintPlaceholder(c, r, n);
    } else if (n >= 1001 && n <= 1005) {
        PaintShot(c, r, n - 1001);
    } else if (n == 1011 || n == 1012) {
        // Enemy bullets 1011 and 1012 follow the five player shots as kinds 5 and 6.
        PaintShot(c, r, 5 + n - 1011);
    } else if (n >= 1101 && n <= 1107) {
        PaintEffectFrame(c, r, 0, n - 1101, 7);
    } else if (n >= 1111 && n <= 1115) {
        PaintEffectFrame(c, r, 3, n - 1111, 5);
    } else if (n >= 1121 && n <= 1126) {
        PaintEffectFrame(c, r, 4, n - 1121, 6);
    } else if (n >= 1131 && n <= 1135) {
        PaintEffectFrame(c, r, 1, n - 1131, 5);
    } else if (n >= 1141 && n <= 1146) {
        PaintEffectFrame(c, r, 2, n - 1141, 6);
    } else if (n >= 2001 && n <= 2054) {
        const int within = (n - 2001) % 20;
        PaintMinion(c, r, (n - 2001) / 20, within / 5, within % 5);
    } else if (n == 3001) {
        PaintSpawner(c, r);
    } else if (n == 3002) {
        PaintGuard(c, r);
    } else if (n == 3003) {
        PaintGuardGlow(c, r);
    } else if (n == 3004) {
        PaintSwitch(c, r);
    } else if (n == 3005) {
        PaintBarrier(c, r);
    } else if (n == 3006) {
        PaintGoal(c, r);
    } else if (n >= 3901 && n <= 3917) {
        // Numbers from 3911 on use the second wall colour.
        PaintWallPiece(c, r, n >= 3911 ? 1 : 0);
    } else if (n >= 6001 && n <= 6724) {
        const int within = (n - 6001) % 100;
        PaintCharacterFrame(c, r, (n - 6001) / 100, within / 5, within % 5);
    } else {
        PaintInterfaceImage(c, r, n);
    }
}

// Covers the full 9 x 16 grid of 32-pixel cells at fixed positions, whatever cuts the image table
// makes from the tile sheets.
void PaintTileSheet(Canvas& c, int sheetIndex) {
    for (int row = 0; row < kTileSheetRows; ++row) {
        for (int column = 0; column < kTileSheetColumns; ++column) {
            PaintTile(c, Rect{32 * column, 32 * row, 32, 32}, sheetIndex, column, row);
        }
    }
}

// Sheets no picture is cut from still get something recognisable.
void PaintUncutSheet(Canvas& c, int sheetNumber) {
    // Sheet 8015 is the one uncut file that gets text; it is also the one given a 320 x 64 size by
    // SheetFileSize.
    if (sheetNumber == 8015) {
        DrawPixelText(c, 20, 18, "PUSH Z KEY", 5, kWhite, 2);
    } else {
        PaintPlaceholder(c, Rect{0, 0, c.Width(), c.Height()}, sheetNumber);
    }
}

} // namespace

// Takes the largest right and bottom edges of all cuts from the same file; a cut at x = 64, w = 32
// widens the sheet to at least 96. A file with no cuts falls back to a fixed size.
SheetSize SheetFileSize(int sheetNumber) {
    SheetSize size{0, 0};
    const ImageCut* cuts = AllCuts();
    for (int i = 0; i < kImageCutCount; ++i) {
        if (!SameFile(cuts[i].sheet, sheetNumber)) continue;
        size.width = std::max(size.width, cuts[i].x + cuts[i].w);
        size.height = std::max(size.height, cuts[i].y + cuts[i].h);
    }
    if (size.width == 0) {
        size = sheetNumber == 8015 ? SheetSize{320, 64} : SheetSize{128, 128};
    }
    return size;
}

bool WriteSheetFiles(const std::string& dataDir, const OutputPolicy& policy, std::string* error) {
    const ImageCut* cuts = AllCuts();
    // Walks the first 32 entries of kSheetFiles.
    for (int s = 0; s < 32; ++s) {
        const SheetFile& sheet = kSheetFiles[s];
        // A file loaded under two numbers is written once, under its first.
        bool writtenBefore = false;
        // Checks every earlier entry, so only the lowest-indexed entry of a shared path paints and
        // writes that file.
        for (int t = 0; t < s; ++t)
            writtenBefore = writtenBefore || SameFile(kSheetFiles[t].number, sheet.number);
        const std::string path = dataDir + "/" + sheet.path;
        if (writtenBefore || !policy.NeedsWriting(path)) continue;

        const SheetSize size = SheetFileSize(sheet.number);
        // Any pixel no painter touches keeps kKeyGreen.
        Canvas canvas(size.width, size.height, kKeyGreen);
        bool anyCut = false;
        // Numbers 8002 and 8018 are painted as tile sheets 0 and 1; their cuts are not painted one
        // by one.
        if (sheet.number == 8002 || sheet.number == 8018) {
            PaintTileSheet(canvas, sheet.number == 8002 ? 0 : 1);
            anyCut = true;
        } else {
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < kImageCutCount; ++i) {
                    if (!SameFile(cuts[i].sheet, sheet.number)) continue;
                    // Pass 0 keeps only never-shown pictures and pass 1 only shown ones.
                    if (NeverShown(cuts[i].number) != (pass == 0)) continue;
                    PaintCut(canvas, cuts[i]);
                    anyCut = true;
                }
            }
        }
        // anyCut stays false only when the file has no cuts at all.
        if (!anyCut) PaintUncutSheet(canvas, sheet.number);
        // A failed write returns at once, and the sheets after it are not written.
        if (!WriteBmpFile(canvas, path, error)) return false;
    }
    return true;
}
