/*
 * Puts the game's global state into known shapes for tests, mostly through the game's own set-up
 * functions.
 */
#include "tests/support/world_setup.h"

#include "game/enemy_setups.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/map_file.h"
#include "game/scene_loop.h"
#include "platform/media/kit_test.h"

void FillPartySlots(int current) {
    SetDefaultPartyOrder();
    gGame.party.current = current;
}

void WallAt(double cx, double cy, double w, double h, int kind) {
    // The centre is turned into a corner: a 40 x 20 wall centred at (100, 50) is added at (80,
    // 40).
    AddWall(cx - w / 2, cy - h / 2, w, h, kind, 0);
}

int SpawnEnemyAt(int kind, double x, double y, int group, int role) {
    // The slot is looked up before spawning and returned only when the enemy count rose by exactly
    // one.
    const int slot = FindFreeSlot(kEnemyPoolNo);
    const int before = gGame.enemies.count;
    SpawnEnemyKind(x, y, group, role, kind);
    return gGame.enemies.count == before + 1 ? slot : -1;
}

void ClearKeyStates() {
    for (int k = 0; k <= kKeyRight; ++k) {
        KeyHeld(k) = 0;
        KeyLatch(k) = 0;
    }
}

void ResetToNewGameInStageScene() {
    // Both the kit's held keys and the game's key table are cleared, so no key carries over from
    // an earlier test.
    KitTestReleaseAllKeys();
    ClearKeyStates();
    QuitFlag = 0;
    CurrentScene = kSceneStage;
    ResetGameState(1);
}
