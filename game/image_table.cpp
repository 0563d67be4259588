/*
 * Loads every sheet file into ImageTable under its number, then derives each cut from its sheet's
 * handle, so the sheets must load first.
 */
#include "game/image_table.h"

#include "platform/media/kit_draw.h"

int ImageTable[kImageTableSize];

void LoadImages() {
    for (const SheetFile& sheet : kSheetFiles) ImageTable[sheet.number] = LoadImageFile(sheet.path, 0);

    static ImageCut cuts[kImageCutCount];
    const int count = BuildImageCuts(cuts, kImageCutCount);
    for (int i = 0; i < count && i < kImageCutCount; ++i) {
        const ImageCut& cut = cuts[i];
        ImageTable[cut.number] = DeriveSubImage(cut.x, cut.y, cut.w, cut.h, ImageTable[cut.sheet]);
    }
}
