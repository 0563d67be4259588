// Placing the party, walls and enemies in the world for tests, the way the stage set-ups do.
#pragma once

// Characters 1, 2 and 3 in party slots 1 to 3, with current as the one on the field.
void FillPartySlots(int current);
// A wall by its centre (AddWall takes the top-left corner).
void WallAt(double cx, double cy, double w, double h, int kind);
// Adds an enemy of a kind and returns its slot, or -1 when it was refused.
int SpawnEnemyAt(int kind, double x, double y, int group = 0, int role = 0);
// Every key row released, with its latch clear.
void ClearKeyStates();
// A new game in the stage scene, before any stage is entered: no key held on the kit or in the key
// table, no quit pending, the game state reset as a new game resets it.
void ResetToNewGameInStageScene();
