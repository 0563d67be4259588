// Painters of the stand-in pictures, one function per kind of picture. Each paints into the given cell
// of a sheet (its top-left at cell.x, cell.y) and leaves the rest of the sheet alone.
#pragma once
#include "tools/make_data/canvas.h"

// Characters 0..7 (character ids 1..8): walking frame of view row 0..4 (down, down-left, left, up-left,
// up) and walk frame 0..3; the 80 x 80 face; the 32 x 32 order-menu icon.
void PaintCharacterFrame(Canvas& c, const Rect& cell, int character, int viewRow, int walkFrame);
void PaintCharacterFace(Canvas& c, const Rect& cell, int character);
void PaintCharacterIcon(Canvas& c, const Rect& cell, int character);
// Speakers who are not player characters, 0..4.
void PaintSpeakerFace(Canvas& c, const Rect& cell, int speaker);
// A grey stand-in figure for pictures the game never shows.
void PaintPlaceholder(Canvas& c, const Rect& cell, int number);

// Minion designs 0..2, view row 0..2 (down, left, up), frame 0..3.
void PaintMinion(Canvas& c, const Rect& cell, int design, int viewRow, int frame);
void PaintSpawner(Canvas& c, const Rect& cell);
void PaintGuard(Canvas& c, const Rect& cell);
void PaintGuardGlow(Canvas& c, const Rect& cell);
void PaintSwitch(Canvas& c, const Rect& cell);
void PaintBarrier(Canvas& c, const Rect& cell);
void PaintGoal(Canvas& c, const Rect& cell);

// Shots and bullets: kind 0..6 (player shots 1001..1005, enemy bullets 1011, 1012).
void PaintShot(Canvas& c, const Rect& cell, int kind);
// Effect animations: family 0 fiery burst, 1 sparks, 2 shock ring, 3..4 unused designs; frame of frames.
void PaintEffectFrame(Canvas& c, const Rect& cell, int family, int frame, int frames);

// Tiles (see tile_layout.h) and wall pieces.
void PaintTile(Canvas& c, const Rect& cell, int sheetIndex, int column, int row);
void PaintWallPiece(Canvas& c, const Rect& cell, int variant);

// Interface pieces by image number (panels, bars, digits, cursor, boxes, banners, title pictures, icons).
void PaintInterfaceImage(Canvas& c, const Rect& cell, int number);
