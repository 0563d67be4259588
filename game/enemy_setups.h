// Enemy kinds and the seven stage set-ups.
#pragma once

// Creates an enemy of a kind (an EnemyKind) with the strength of the current stage and difficulty;
// any other kind creates nothing.
void SpawnEnemyKind(double x, double y, int group, int role, int kind);
// The hit points a kind starts with at the current stage and difficulty (0 for no kind).
int EnemyKindHitPoints(int kind);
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
// The EnemyRole a set-up gives each kind: spawner, switch, goal, or none for the rest.
int RoleOfKind(int kind);
