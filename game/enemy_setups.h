// Enemy kinds and the seven stage set-ups.
#pragma once

void SpawnEnemyKind(double x, double y, int group, int role, int kind);
void SetUpStage(int stage);

// The set-up data, for the stage scene's tests and the data-set generator (which keeps its walls
// clear of these places).
struct StagePlacement {
    int kind;
    int group;
    int x, y; // centre, world pixels
};
struct StageSetUp {
    int mapFile;        // map file number
    int startX, startY; // player and camera
    const StagePlacement* placements;
    int placementCount;
};
// The set-up of stage 1..7, or nullptr for any other number.
const StageSetUp* StageSetUpFor(int stage);
// The role a set-up gives each kind: 1 spawner, 2 switch, 3 goal, 0 the rest.
int RoleOfKind(int kind);
