// Uniform grids that narrow the contact tests of a stage frame to the boxes near the one asking.
// A query hands its candidates over in ascending slot order, so a loop over them meets the boxes in
// the order a scan of the whole pool would: the same first hit, the same blocked step, the same kill
// order. The exact box test stays with the caller; the grid only leaves out boxes that cannot meet.
//
// Walls go in one grid built on first use after the walls have been created (they never move). Enemies
// go in a grid built at the start of each pass that asks about them and dropped at its end; enemies
// created during the pass, and those moved beyond the box they were filed with, are kept on a side list,
// in slot order, that every query visits.
#pragma once
#include "game/game_state.h"

// The plain scans of whole pools stay as the reference: tests switch the grids off to replay a run
// both ways and compare.
void SetContactGridsInUse(bool inUse);
bool ContactGridsInUse();

// A wall's position or size edited in place (tests do; the game never does) needs this before the
// next query. Creating walls and clearing the pool take care of it themselves.
void InvalidateWallGrid();

// What an enemy grid is built for: the collision pass, where enemies stand still; or the enemy update,
// where each may take one step, usually of at most its speed (the grid is filed with that reach).
enum class EnemyGridUse { kStanding, kMoving };

// Start and end of a pass that queries enemies through the grid. Nothing is built while the grids
// are switched off; queries outside a pass get every slot.
void BeginEnemyGridPass(EnemyGridUse use);
void EndEnemyGridPass();
// AddEnemy tells the grid of each new enemy, so one created during a pass is found by later queries.
void NoteEnemyCreated(int slot);
// Whatever moves an enemy, or changes its box, during a pass tells the grid, by any distance: an enemy
// whose box has left the one it was filed with is filed again. Cheap when it has not.
void NoteEnemyMoved(int slot);

// Candidate lists: the slots whose boxes may overlap the query box (centre and half sizes), ascending.
// A list stays exactly as handed out until the next query of the same grid, whatever the caller
// creates or moves meanwhile.
struct SlotList {
    const int* slots;
    int count;
};
SlotList WallCandidates(double x, double y, double halfWidth, double halfHeight);
// Enemies whose hit box may overlap the query box.
SlotList EnemyCandidates(double x, double y, double halfWidth, double halfHeight);
// Enemies whose sprite box (the integer half sizes) may overlap the query box.
SlotList EnemySpriteCandidates(double x, double y, double halfWidth, double halfHeight);
