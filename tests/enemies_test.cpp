// Enemy behaviour: the activity window, minion movement and firing, spawners and guards, aimed
// bullets and their removal around the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/contact_grid.h"
#include "game/enemies.h"
#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/map_file.h"
#include "game/random_numbers.h"
#include "tests/support/world_setup.h"

namespace {

class EnemiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        std::memset(ImageTable, 0, sizeof ImageTable); // nothing loaded: every picture is missing
        gStage.stage = 1;
        gStage.difficulty = 1;
        gStage.activityRangeX = 400;
        gStage.activityRangeY = 500;
        CameraX = 1000.0;
        CameraY = 1000.0;
        // The player stands far below the camera so that aimed bullets and chases have a direction.
        gGame.player.x = 1000.0;
        gGame.player.y = 1400.0;
        gGame.player.bodyHalfWidth = gGame.player.bodyHalfHeight = 4.0;
        gGame.player.hitHalfWidth = gGame.player.hitHalfHeight = 2.0;
        SeedRandomNumbers(7);
    }
};

// Each row is one enemy position relative to a camera at (1000.7, 1000.2), truncated to (1000, 1000).
struct WindowCase {
    double x, y;
    bool acts;
};

TEST_F(EnemiesTest, MinionActsOnlyInsideTheInclusiveActivityWindow) {
    const WindowCase cases[] = {
        {1400.0, 1000.0, true}, {1400.5, 1000.0, false}, {600.0, 1000.0, true}, {599.5, 1000.0, false},
        {1000.0, 1500.0, true}, {1000.0, 1500.5, false}, {1000.0, 500.0, true}, {1000.0, 499.5, false},
        {1400.0, 1500.0, true}, {1401.0, 1500.0, false},
    };
    for (const WindowCase& c : cases) {
        SetUp();
        CameraX = 1000.7;
        CameraY = 1000.2;
        gGame.player.x = 3000.0; // far from every minion so nothing blocks its step
        gGame.player.y = 3000.0;
        const int slot = SpawnEnemyAt(1, c.x, c.y);
        ASSERT_GE(slot, 0);
        gGame.enemies.stateTimer[slot] = 5;
        UpdateEnemies();
        const EnemyPool& e = gGame.enemies;
        SCOPED_TRACE(testing::Message() << "minion at " << c.x << ", " << c.y);
        if (c.acts) {
            EXPECT_EQ(e.stateTimer[slot], 6);
            EXPECT_NE(e.x[slot], c.x);
        } else {
            EXPECT_EQ(e.stateTimer[slot], 5);
            EXPECT_EQ(e.animationTimer[slot], 0);
            EXPECT_EQ(e.x[slot], c.x);
            EXPECT_EQ(e.y[slot], c.y);
            EXPECT_EQ(e.vx[slot], 0.0);
            EXPECT_EQ(e.vy[slot], 0.0);
        }
    }
}

TEST_F(EnemiesTest, ChasingMinionHeadsForThePlayerAndTurnsToWanderAfter180Frames) {
    const int slot = SpawnEnemyAt(1, 1000.0, 1100.0);
    ASSERT_GE(slot, 0);
    UpdateEnemies();
    const EnemyPool& e = gGame.enemies;
    EXPECT_EQ(e.moveAngle[slot], 90); // straight down towards the player
    EXPECT_NEAR(e.y[slot], 1101.0, 1e-9);
    for (int frame = 1; frame < 180; ++frame) UpdateEnemies();
    EXPECT_EQ(e.behaviourState[slot], 2);
    EXPECT_EQ(e.stateTimer[slot], 0);
    EXPECT_EQ(e.animationTimer[slot], 0);
    EXPECT_GE(e.moveAngle[slot], 0);
    EXPECT_LT(e.moveAngle[slot], 360);
    const int heading = e.moveAngle[slot];
    EXPECT_TRUE(std::abs(heading - 90) <= 90) << heading;
    for (int frame = 0; frame < 120; ++frame) UpdateEnemies();
    EXPECT_EQ(e.behaviourState[slot], 1);
    EXPECT_EQ(e.stateTimer[slot], 0);
}

TEST_F(EnemiesTest, MinionNeverStepsIntoThePlayerBox) {
    // Minion hit half 8, player body half 4: the boxes may come no closer than 12 on the y axis.
    const int slot = SpawnEnemyAt(1, 1000.0, 1387.5);
    ASSERT_GE(slot, 0);
    for (int frame = 0; frame < 20; ++frame) UpdateEnemies();
    EXPECT_DOUBLE_EQ(gGame.enemies.y[slot], 1387.5);
    EXPECT_DOUBLE_EQ(gGame.enemies.vx[slot], 0.0);
    EXPECT_DOUBLE_EQ(gGame.enemies.vy[slot], 0.0);
}

TEST_F(EnemiesTest, MinionPushingDiagonallyIntoAWallSlidesAlongIt) {
    // A tall wall to the right of the minion; the player down and to the right.
    WallAt(1032.0, 1000.0, 32.0, 640.0, 1);
    gGame.player.x = 1200.0;
    gGame.player.y = 1200.0;
    const int slot = SpawnEnemyAt(1, 1008.0, 1000.0); // its right edge touches the wall's left edge
    ASSERT_GE(slot, 0);
    UpdateEnemies();
    const EnemyPool& e = gGame.enemies;
    EXPECT_EQ(e.vx[slot], 0.0);
    EXPECT_GT(e.vy[slot], 0.0);
    EXPECT_DOUBLE_EQ(e.x[slot], 1008.0);
    EXPECT_GT(e.y[slot], 1000.0);
}

struct FireCase {
    int kind;
    int difficulty;
    int bullets;
    double speed;
    int image;
    int damage;
};

TEST_F(EnemiesTest, ChasingMinionFiresOnceInItsThirtyFirstFrame) {
    const FireCase cases[] = {
        {1, 1, 1, 1.0, 1012, 15}, {1, 2, 1, 1.0, 1012, 15}, {1, 3, 3, 1.0, 1012, 15},
        {2, 1, 1, 1.0, 1011, 10}, {2, 3, 1, 2.0, 1011, 10}, {3, 3, 3, 1.0, 1012, 15},
    };
    for (const FireCase& c : cases) {
        SetUp();
        gStage.difficulty = c.difficulty;
        gGame.player.x = 1000.0;
        gGame.player.y = 1400.0;
        const int slot = SpawnEnemyAt(c.kind, 1000.0, 1000.0);
        ASSERT_GE(slot, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty);
        for (int frame = 0; frame < 30; ++frame) UpdateEnemies();
        EXPECT_EQ(gGame.enemyBullets.count, 0);
        UpdateEnemies();
        ASSERT_EQ(gGame.enemyBullets.count, c.bullets);
        const EnemyBulletPool& b = gGame.enemyBullets;
        // Fired from the minion's new position, aimed straight down (90), then 70 and 110.
        EXPECT_FLOAT_EQ(static_cast<float>(b.x[0]), static_cast<float>(gGame.enemies.x[slot]));
        EXPECT_FLOAT_EQ(static_cast<float>(b.y[0]), static_cast<float>(gGame.enemies.y[slot]));
        const int expected[3] = {90, 70, 110};
        for (int i = 0; i < c.bullets; ++i) {
            EXPECT_EQ(b.moveAngle[i], expected[i]);
            EXPECT_EQ(b.speed[i], c.speed);
            EXPECT_EQ(b.image[i], c.image);
            EXPECT_EQ(b.damage[i], c.damage);
        }
        for (int frame = 0; frame < 149; ++frame) UpdateEnemies();
        EXPECT_EQ(gGame.enemyBullets.count, c.bullets) << "a chase fires only once";
    }
}

struct AimCase {
    double playerX, playerY; // bullet fired from (1000, 1000)
    int offset;
    int angle;
};

TEST_F(EnemiesTest, AimedBulletAngleUsesTheAimingPiAndTruncatesTowardZero) {
    const double d = std::tan(-44.9 * 3.1415 / 180.0); // a player at -44.9 degrees by the aiming pi
    const AimCase cases[] = {
        {1100.0, 1000.0, 0, 0},
        {1000.0, 1100.0, 0, 90},
        {900.0, 1000.0, 0, 180},
        {1000.0, 900.0, 0, -90},
        {1100.0, 1000.0 + 100.0 * d, 20, -24},
        {1100.0, 1000.0, -20, -20},
        {900.0, 1001.0, 20, 199},
        {900.0, 999.0, 0, -179},
    };
    for (const AimCase& c : cases) {
        SetUp();
        gGame.player.x = c.playerX;
        gGame.player.y = c.playerY;
        FireAimedEnemyBullet(1, c.offset, 1.0f, 1000.0f, 1000.0f);
        ASSERT_EQ(gGame.enemyBullets.count, 1);
        EXPECT_EQ(gGame.enemyBullets.moveAngle[0], c.angle) << "player at " << c.playerX << ", " << c.playerY;
        EXPECT_EQ(gGame.enemyBullets.hitHalfWidth[0], 3.0);
        EXPECT_EQ(gGame.enemyBullets.marginWidth[0], 32.0);
    }
}

TEST_F(EnemiesTest, OnlyBulletTypesOneAndTwoExist) {
    for (int type : {0, 3, -1, 100}) FireAimedEnemyBullet(type, 0, 1.0f, 1000.0f, 1000.0f);
    EXPECT_EQ(gGame.enemyBullets.count, 0);
}

TEST_F(EnemiesTest, BulletIsRemovedOnlyBeyondItsMarginAroundTheTruncatedCamera) {
    CameraX = 1000.9;
    CameraY = 1000.9;
    const double places[][2] = {{1372.0, 1000.0}, {1372.5, 1000.0}, {628.0, 1000.0}, {627.5, 1000.0},
                                {1000.0, 1292.0}, {1000.0, 1292.5}, {1000.0, 708.0}, {1000.0, 707.5}};
    for (const auto& p : places) AddEnemyBullet({10, 1011, 0, 0.0, p[0], p[1], 3.0, 3.0, 32.0, 32.0});
    MoveEnemyBullets();
    const EnemyBulletPool& b = gGame.enemyBullets;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.active[i], i % 2 == 0 ? 1 : 0) << "bullet " << i;
    EXPECT_EQ(b.count, 4);
    EXPECT_EQ(b.highWater, 6);
}

TEST_F(EnemiesTest, BulletsFlyAlongTheirAngle) {
    AddEnemyBullet({10, 1011, 90, 2.0, 1000.0, 1000.0, 3.0, 3.0, 32.0, 32.0});
    MoveEnemyBullets();
    EXPECT_NEAR(gGame.enemyBullets.x[0], 1000.0, 1e-5);
    EXPECT_NEAR(gGame.enemyBullets.y[0], 1002.0, 1e-9);
}

struct PeriodCase {
    int stage, difficulty, period;
};

TEST_F(EnemiesTest, SpawnerProducesAMinionInItsSecondFrameAndThenEveryPeriod) {
    const PeriodCase cases[] = {{1, 1, 26}, {7, 3, 10}, {3, 2, 20}, {1, 3, 22}};
    for (const PeriodCase& c : cases) {
        SetUp();
        gStage.stage = c.stage;
        gStage.difficulty = c.difficulty;
        gGame.player.x = 1000.0;
        gGame.player.y = 1000.0;
        const int spawner = SpawnEnemyAt(101, 1200.0, 1000.0, 1, 1);
        ASSERT_GE(spawner, 0);
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " difficulty " << c.difficulty);
        int spawnFrames[3] = {0, 0, 0};
        int found = 0;
        for (int frame = 1; frame <= 2 * c.period + 2 && found < 3; ++frame) {
            const int before = gGame.enemies.count;
            UpdateEnemies();
            if (gGame.enemies.count > before) spawnFrames[found++] = frame;
        }
        ASSERT_EQ(found, 3);
        EXPECT_EQ(spawnFrames[0], 2);
        EXPECT_EQ(spawnFrames[1], 2 + c.period);
        EXPECT_EQ(spawnFrames[2], 2 + 2 * c.period);
    }
}

TEST_F(EnemiesTest, SpawnerCreatesNothingWhenEveryCandidatePlaceIsTaken) {
    const int spawner = SpawnEnemyAt(101, 1200.0, 1000.0, 1, 1);
    ASSERT_GE(spawner, 0);
    // Walls within 8 pixels of all four candidate places, 80 pixels away on each side.
    WallAt(1200.0, 1080.0 + 8.0 + 15.0, 16.0, 32.0, 2);
    WallAt(1120.0 - 8.0 - 15.0, 1000.0, 32.0, 16.0, 2);
    WallAt(1200.0, 920.0 - 8.0 - 15.0, 16.0, 32.0, 2);
    WallAt(1280.0 + 8.0 + 15.0, 1000.0, 32.0, 16.0, 2);
    gGame.enemies.stateTimer[spawner] = 1;
    UpdateEnemies();
    EXPECT_EQ(gGame.enemies.count, 1);
    EXPECT_EQ(gGame.enemies.stateTimer[spawner], 2);

    // One wall 1 pixel farther away leaves its place free.
    gGame.walls.x[3] += 1.0;
    InvalidateWallGrid();
    for (int tries = 0; tries < 20 && gGame.enemies.count == 1; ++tries) {
        gGame.enemies.stateTimer[spawner] = 1;
        UpdateEnemies();
    }
    ASSERT_EQ(gGame.enemies.count, 2);
    // Placed at the free place, then its first step in the same pass (speed 1).
    EXPECT_NEAR(gGame.enemies.x[1], 1280.0, 1.0);
    EXPECT_NEAR(gGame.enemies.y[1], 1000.0, 1.0);
}

TEST_F(EnemiesTest, GuardBreaksBelowTheThresholdAndStandsUpAfter900Frames) {
    gStage.difficulty = 2;
    const int guard = SpawnEnemyAt(102, 1000.0, 900.0, 1);
    ASSERT_GE(guard, 0);
    EnemyPool& e = gGame.enemies;
    EXPECT_EQ(e.hitPoints[guard], 10300);
    e.hitPoints[guard] = 10000;
    UpdateEnemies();
    EXPECT_EQ(e.disabled[guard], 0) << "10000 is not below the threshold";
    e.hitPoints[guard] = 9999;
    const int effectsBefore = gGame.effects.count;
    UpdateEnemies();
    EXPECT_EQ(e.behaviourState[guard], 2);
    EXPECT_EQ(e.disabled[guard], 1);
    EXPECT_EQ(e.image[guard], 0);
    EXPECT_EQ(e.stateTimer[guard], 1);
    // Its glow and its death explosion, although no picture of either is loaded.
    EXPECT_GE(gGame.effects.count, effectsBefore + 1);
    for (int i = 0; i <= gGame.effects.highWater; ++i) {
        if (gGame.effects.active[i] == 1) {
            EXPECT_TRUE(std::isfinite(gGame.effects.scale[i]));
        }
    }

    // Broken, it keeps counting and glowing even far from the camera.
    CameraX = 9000.0;
    const int glowsBefore = gGame.effects.count;
    UpdateEnemies();
    EXPECT_EQ(gGame.effects.count, glowsBefore + 1);
    for (int frame = 0; frame < 897; ++frame) UpdateEnemies();
    EXPECT_EQ(e.behaviourState[guard], 2);
    EXPECT_EQ(e.stateTimer[guard], 899);
    UpdateEnemies();
    EXPECT_EQ(e.behaviourState[guard], 1);
    EXPECT_EQ(e.disabled[guard], 0);
    EXPECT_EQ(e.image[guard], 3002);
    EXPECT_EQ(e.hitPoints[guard], 10300);
    EXPECT_EQ(e.stateTimer[guard], 0);
}

TEST_F(EnemiesTest, StandingGuardSpawnsCloseByAtTheSpawnerRhythm) {
    const int guard = SpawnEnemyAt(102, 1000.0, 900.0, 1);
    ASSERT_GE(guard, 0);
    UpdateEnemies();
    EXPECT_EQ(gGame.enemies.count, 1);
    UpdateEnemies();
    ASSERT_EQ(gGame.enemies.count, 2);
    const int minion = gGame.enemies.highWater;
    const double dx = std::fabs(gGame.enemies.x[minion] - 1000.0);
    const double dy = std::fabs(gGame.enemies.y[minion] - 900.0);
    // Placed 40 to the side or 50 above or below, then it has taken its first step in the same pass.
    EXPECT_TRUE((std::fabs(dx - 40.0) <= 1.3 && dy <= 1.3) || (dx <= 1.3 && std::fabs(dy - 50.0) <= 1.3))
        << dx << ", " << dy;
    EXPECT_EQ(gGame.enemies.stateTimer[minion], 1) << "a minion in a higher slot acts in the same pass";
}

TEST_F(EnemiesTest, FreezeFlagStopsEveryEnemy) {
    const int slot = SpawnEnemyAt(1, 1000.0, 1000.0);
    gStage.freezeFlag = 1;
    UpdateEnemies();
    EXPECT_EQ(gGame.enemies.stateTimer[slot], 0);
    EXPECT_DOUBLE_EQ(gGame.enemies.y[slot], 1000.0);
}

// A minion born during the enemy update stands in the way of a minion visited after it in the same
// update, though it was not there when the pass began.
TEST_F(EnemiesTest, MinionBornDuringTheUpdateBlocksALaterMinion) {
    for (bool grids : {true, false}) {
        SetContactGridsInUse(grids);
        SetUp();
        gGame.player.x = 800.0;
        gGame.player.y = 1000.0;
        // Walls on three of the spawner's four candidate places leave only the one on its right.
        WallAt(1000.0, 1080.0, 32.0, 32.0, 2);
        WallAt(920.0, 1000.0, 32.0, 32.0, 2);
        WallAt(1000.0, 920.0, 32.0, 32.0, 2);
        const int spawner = SpawnEnemyAt(101, 1000.0, 1000.0);
        // Beyond the new minion's place by more than its sprite box reaches, so the place is free; a
        // fast step towards the player would end inside the new minion's hit box.
        const int walker = SpawnEnemyAt(1, 1105.0, 1000.0);
        ASSERT_EQ(spawner, 0);
        ASSERT_EQ(walker, 1);
        gGame.enemies.speed[walker] = 12.0;
        gGame.enemies.stateTimer[spawner] = 1;
        UpdateEnemies();
        ASSERT_EQ(gGame.enemies.count, 3) << "grids " << grids;
        EXPECT_EQ(gGame.enemies.x[2], 1080.0 - 1.0) << "grids " << grids; // born, then its own first step
        EXPECT_EQ(gGame.enemies.x[walker], 1105.0) << "grids " << grids;
    }
    SetContactGridsInUse(true);
}

} // namespace
