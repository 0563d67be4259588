// A tiny built-in 5 x 7 pixel font for the texts painted into the stand-in pictures.
#pragma once
#include "tools/make_data/canvas.h"

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Width in pixels of text drawn at this scale (one glyph column of space between letters).
int PixelTextWidth(const char* text, int scale);
// Draws upper-case letters, digits and " !-.:/" with their top-left at (x, y); an outline of
// outline pixels in outlineColour is drawn first when outline > 0.
void DrawPixelText(Canvas& canvas, int x, int y, const char* text, int scale, Rgb colour, int outline = 0,
                   Rgb outlineColour = kBlack);
