// A copy of everything a stage frame reads and writes, so that a benchmark can start each iteration
// from the same world: its figure then no longer depends on how many iterations ran before.
#pragma once
#include "game/game_state.h"
#include "game/player.h"

struct WorldSnapshot {
    GameState game;
    StageState stage;
    CharacterTableData characters;
    double cameraX, cameraY;
};

void SaveWorld(WorldSnapshot* snapshot);
// Puts the world back and restarts the random numbers from one fixed seed.
void RestoreWorld(const WorldSnapshot& snapshot);
