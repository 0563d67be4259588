// The sheet files and the cut rectangles of the images, shared with the data-set generator; plain data
// that needs nothing of the kit.
#pragma once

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
constexpr int kImageCutCount = 765;
// Fills out (up to capacity entries) with every cut in increasing image number and returns the full
// count (765) whatever the capacity; out may be null to count only.
int BuildImageCuts(ImageCut* out, int capacity);
