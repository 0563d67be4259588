// The walls in use gathered, in slot order, into plain arrays once per pass: walls never change while
// shots, bullets and minions are settled against them, and each of those scans them all.
#pragma once
#include "game/game_state.h"

struct WallList {
    double x[kWallSlots], y[kWallSlots];
    double halfWidth[kWallSlots], halfHeight[kWallSlots];
    int count;
};

// Every wall in use, or only the solid ones (no-entry walls let shots and bullets across).
void GatherWallList(bool solidOnly, WallList* out);
