/*
 * Copies each active wall in the game's wall pool, or only the solid ones, into the caller's
 * WallList, scanning slots up to the pool's high-water mark.
 */
#include "game/wall_list.h"

namespace {

constexpr int kWallSolid = 1;

} // namespace

void GatherWallList(bool solidOnly, WallList* out) {
    const WallPool& w = gGame.walls;
    int n = 0;
    for (int i = 0; i <= w.highWater && i < kWallSlots; ++i) {
        if (w.active[i] != 1 || (solidOnly && w.kind[i] != kWallSolid)) continue;
        out->x[n] = w.x[i];
        out->y[n] = w.y[i];
        out->halfWidth[n] = w.halfWidth[i];
        out->halfHeight[n] = w.halfHeight[i];
        ++n;
    }
    out->count = n;
}
