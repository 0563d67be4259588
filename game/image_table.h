// Image handles by image number, filled once at start-up from the sprite sheets.
#pragma once

constexpr int kImageTableSize = 8100;
extern int ImageTable[kImageTableSize];

void LoadImages();

// The sheet files and cut rectangles, shared with the data-set generator.
struct SheetFile {
    int number;
    const char* path;
};
struct ImageCut {
    int number;
    int sheet;
    int x, y, w, h;
};
extern const SheetFile kSheetFiles[32];
// Fills out with every cut in increasing image number; returns the count (765).
int BuildImageCuts(ImageCut* out, int capacity);
