// Text in the kit's default font. Strings are code page 932 bytes.
#pragma once

int MakeColor(int red, int green, int blue);
int DrawTextAt(int x, int y, const char* text, int color, int edgeColor);
int DrawFormattedText(int x, int y, int color, const char* format, ...) __attribute__((format(printf, 4, 5)));
int SetDefaultFontSize(int size);        // -1 means 16
int SetDefaultFontWeight(int thickness); // 0..9, -1 means 6
int SetDefaultFontFace(const char* face, int charSet);
int SetDefaultFontStyle(int type); // 0 plain, +1 edge, +2 anti-aliased, +16 supersampled

// A face the program names (code page 932, as SetDefaultFontFace takes it) with the installed font files
// that draw it, the first one found winning. The first face is the one unknown faces fall back to.
struct KitFontFace {
    const char* name;
    const char* const* files;
    int fileCount;
};
// The faces SetDefaultFontFace knows, handed in by the program; the kit copies them. Closes the kit's
// fonts and forgets rendered lines. 0.
int SetKitFontFaces(const KitFontFace* faces, int count);
