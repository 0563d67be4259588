// A copy of everything a stage frame reads and writes (but the random numbers), for tools that replay
// the same world more than once: benchmarks start every iteration from it, tests replay a run two ways.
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
void RestoreWorld(const WorldSnapshot& snapshot);
