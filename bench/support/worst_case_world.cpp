#include "bench/support/worst_case_world.h"

#include <climits>

#include "game/effects.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/stage_scene.h"
#include "platform/media/kit_test.h"

void FillEveryPool() {
    ResetGameState(1);
    gStage.difficulty = 3;
    gStage.stage = 2;
    EnterStage();
    KitTestReleaseAllKeys();
    ResetGameState(2);
    const double cx = CameraX;
    const double cy = CameraY;
    gGame.player.x = cx;
    gGame.player.y = cy;

    // Walls far below the view: every shot, bullet and walking minion scans them all without meeting one.
    for (int i = 0; i < kWallSlots; ++i)
        AddWall(cx - 3200.0 + 32.0 * (i % 200), cy + 1000.0 + 32.0 * (i / 200), 32.0, 32.0, 1 + i % 2, 3901);

    // Minions on a 40 x 25 grid filling the activity window: every one of them acts, walks, blocks
    // the others and is drawn. They are too tough to fall, so the pool stays full.
    for (int i = 0; i < kEnemySlots; ++i) {
        const double x = cx - 390.0 + 20.0 * (i % 40);
        const double y = cy - 240.0 + 20.0 * (i / 40);
        AddEnemy({1, INT_MAX, 90, i % 2 == 0 ? 2041 : 2021, 0, 0, 3, 0, 32, 48, 1, 0, 1.2, x, y, 8.0, 8.0,
                  0.0, 0.0});
    }
    for (int i = 0; i < kEnemySlots; ++i) gGame.enemies.stateTimer[i] = i % 180; // firing spread out

    // Resting bullets on a grid that leaves the player's box free.
    for (int i = 0; i < kEnemyBulletSlots; ++i) {
        const double x = cx - 300.0 + 12.0 * (i % 50);
        double y = cy - 200.0 + 10.0 * (i / 50);
        if (y > cy - 12.0 && y < cy + 12.0) y += 30.0;
        AddEnemyBullet({15, i % 2 == 0 ? 1011 : 1012, 0, 0.0, x, y, 3.0, 3.0, 32.0, 32.0});
    }

    // Resting piercing shots: each of them meets the minions under it every frame and survives.
    for (int i = 0; i < kShotSlots; ++i)
        AddPlayerShot(
            {1, 1, cx - 300.0 + 30.0 * (i % 20), cy - 200.0 + 40.0 * (i / 20), 1001, 1, 0.0, 0, 0, 1, 32, 4});

    // Effects that do not age out while the benchmark runs.
    for (int i = 0; i < kEffectSlots; ++i)
        SpawnEffectKind(i % 3, static_cast<float>(cx - 320.0 + (i % 25) * 26.0),
                        static_cast<float>(cy - 240.0 + (i / 25) * 24.0));
    for (int i = 0; i < kEffectSlots; ++i) gGame.effects.ticksPerImage[i] = 1000000;
}

void KeepPartyAlive() {
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 100;
}
