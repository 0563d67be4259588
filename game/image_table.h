// Image handles by image number, filled once at start-up from the sprite sheets.
#pragma once
#include "game/image_sheets.h"

constexpr int kImageTableSize = 8100;
extern int ImageTable[kImageTableSize];

void LoadImages();
