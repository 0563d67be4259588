// Contacts of a frame, kills with their roles and groups, and the hand-over of the lead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/collisions.h"
#include "game/enemy_setups.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/sound_table.h"
#include "platform/media/kit_test.h"
#include "tests/support/world_setup.h"

namespace {

// SetUp zeroes the global game, stage, character and image tables, then sets stage 1, difficulty 1
// and the party from FillPartySlots(1). All 8 characters get 100 hit points. The player stands at
// (500, 500) with hit half-size 2 and body half-size 4. Tests that loop over cases call SetUp
// again to reset these globals.
class CollisionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        std::memset(&CharacterTable, 0, sizeof CharacterTable);
        std::memset(ImageTable, 0, sizeof ImageTable);
        gStage.stage = 1;
        gStage.difficulty = 1;
        FillPartySlots(1);
        for (int c = 1; c <= 8; ++c) CharacterTable.hitPoints[c] = 100;
        gGame.player.x = 500.0;
        gGame.player.y = 500.0;
        gGame.player.hitHalfWidth = gGame.player.hitHalfHeight = 2.0;
        gGame.player.bodyHalfWidth = gGame.player.bodyHalfHeight = 4.0;
    }

    // The free slot is looked up before adding, so the returned index is where the test expects
    // the shot. Damage is the sixth field and pierce the tenth.
    static int Shot(double x, double y, int damage, int pierce = 0) {
        const int slot = FindFreeSlot(kShotPoolNo);
        AddPlayerShot({1, 1, x, y, 1001, damage, 0.0, 0, 0, pierce, 32, 4});
        return slot;
    }
    // Damage is the first field. The bullet's hit box reaches 3 from its centre, as the sums in
    // the touching tests show.
    static int Bullet(double x, double y, int damage) {
        const int slot = FindFreeSlot(kEnemyBulletPoolNo);
        AddEnemyBullet({damage, 1011, 0, 0.0, x, y, 3.0, 3.0, 32.0, 32.0});
        return slot;
    }
};

// Wall kind 1 is solid. A shot overlapping both a wall and a type-1 enemy is removed by the wall,
// and the enemy keeps its 5 hit points.
TEST_F(CollisionsTest, SolidWallTakesTheShotBeforeAnEnemyCanBeHit) {
    const int enemy = SpawnEnemyAt(1, 1000.0, 1000.0);
    WallAt(1000.0, 1020.0, 32.0, 32.0, 1);
    const int shot = Shot(1000.0, 1006.0, 3); // overlaps both
    ResolveCollisions();
    EXPECT_EQ(gGame.shots.active[shot], 0);
    EXPECT_EQ(gGame.enemies.hitPoints[enemy], 5);
}

// Wall kind 2 removes neither a shot nor a bullet.
TEST_F(CollisionsTest, NoEntryWallsStopNeitherShotsNorBullets) {
    WallAt(1000.0, 1000.0, 64.0, 64.0, 2);
    const int shot = Shot(1000.0, 1000.0, 3);
    const int bullet = Bullet(1000.0, 1000.0, 10);
    ResolveCollisions();
    EXPECT_EQ(gGame.shots.active[shot], 1);
    EXPECT_EQ(gGame.enemyBullets.active[bullet], 1);
}

TEST_F(CollisionsTest, SolidWallRemovesBullets) {
    WallAt(1000.0, 1000.0, 32.0, 32.0, 1);
    // At exactly 19 apart the boxes only touch and do not count, so the overlap test is strict.
    const int touching = Bullet(1000.0, 1019.0, 10); // 3 + 16 = 19: boxes only touch
    const int inside = Bullet(1000.0, 1018.9, 10);
    ResolveCollisions();
    EXPECT_EQ(gGame.enemyBullets.active[touching], 1);
    EXPECT_EQ(gGame.enemyBullets.active[inside], 0);
    EXPECT_EQ(gGame.enemyBullets.count, 1);
}

// The enemies are 16 apart and the shot lies between them. A non-piercing shot hurts only the
// lower slot and is then removed. A piercing one hurts both and stays.
TEST_F(CollisionsTest, NonPiercingShotHitsOnlyTheLowerSlotAndPiercingGoesOn) {
    const int first = SpawnEnemyAt(1, 1000.0, 1000.0);
    const int second = SpawnEnemyAt(1, 1000.0, 1016.0); // hit boxes touch, both overlap the shot
    Shot(1000.0, 1008.0, 1);
    ResolveCollisions();
    EXPECT_EQ(gGame.enemies.hitPoints[first], 4);
    EXPECT_EQ(gGame.enemies.hitPoints[second], 5);
    EXPECT_EQ(gGame.shots.count, 0);

    const int piercing = Shot(1000.0, 1008.0, 1, 1);
    ResolveCollisions();
    EXPECT_EQ(gGame.enemies.hitPoints[first], 3);
    EXPECT_EQ(gGame.enemies.hitPoints[second], 4);
    EXPECT_EQ(gGame.shots.active[piercing], 1);
}

// A disabled enemy takes no damage and does not consume the shot. Type 102 starts with 10200 hit
// points.
TEST_F(CollisionsTest, DisabledEnemyLetsShotsThrough) {
    const int guard = SpawnEnemyAt(102, 1000.0, 1000.0);
    gGame.enemies.disabled[guard] = 1;
    const int shot = Shot(1000.0, 1000.0, 50);
    ResolveCollisions();
    EXPECT_EQ(gGame.shots.active[shot], 1);
    EXPECT_EQ(gGame.enemies.hitPoints[guard], 10200);
}

struct KillCase {
    int hitPoints;
    int damage;
    int frameCounter;
    bool dies;
    int score;
};

TEST_F(CollisionsTest, EnemyDiesAtZeroHitPointsAndScoresUntilTheTimeLimit) {
    // Damage equal to or above the hit points kills. A kill scores 30 up to frame 10800 and
    // nothing from frame 10801.
    const KillCase cases[] = {
        {5, 5, 0, true, 30},     {5, 4, 0, false, 0},    {5, 9, 0, true, 30},
        {5, 5, 10800, true, 30}, {5, 5, 10801, true, 0},
    };
    for (const KillCase& c : cases) {
        SetUp();
        gGame.player.score = 0;
        gStage.frameCounter = c.frameCounter;
        const int enemy = SpawnEnemyAt(1, 1000.0, 1000.0);
        gGame.enemies.hitPoints[enemy] = c.hitPoints;
        Shot(1000.0, 1000.0, c.damage);
        ResolveCollisions();
        SCOPED_TRACE(testing::Message()
                     << c.hitPoints << " hit points, " << c.damage << " damage, frame " << c.frameCounter);
        EXPECT_EQ(gGame.enemies.active[enemy], c.dies ? 0 : 1);
        EXPECT_EQ(gGame.enemies.count, c.dies ? 0 : 1);
        EXPECT_EQ(gGame.player.score, c.score);
        // A minion's death shows effect kind 2 (image 1141) where it stood.
        EXPECT_EQ(gGame.effects.count, c.dies ? 1 : 0);
        if (c.dies) {
            EXPECT_EQ(gGame.effects.imageBase[0], 1141);
        }
    }
}

// 40 hit points take 15 three times: 25, 10, then 0 rather than -5. The solid wall over the player
// stops none of the bullets, and all three are removed on hitting.
TEST_F(CollisionsTest, BulletDamageStopsAtZeroAndTheBulletGoesWithoutMeetingWalls) {
    CharacterTable.hitPoints[1] = 40;
    WallAt(500.0, 500.0, 32.0, 32.0, 1);
    for (int i = 0; i < 3; ++i) Bullet(500.0, 500.0, 15);
    ResolveCollisions();
    EXPECT_EQ(CharacterTable.hitPoints[1], 0);
    EXPECT_EQ(CharacterTable.hitPoints[2], 100) << "only the current character is hurt";
    EXPECT_EQ(gGame.enemyBullets.count, 0);
    // One hit burst (kind 1, image 1131) per bullet.
    EXPECT_EQ(gGame.effects.count, 3);
    EXPECT_EQ(gGame.effects.imageBase[0], 1131);
}

TEST_F(CollisionsTest, BulletMissesWhenBoxesOnlyTouch) {
    // The bullet's 3 plus the player's 2 equals the distance of 5, so the boxes only touch.
    const int bullet = Bullet(505.0, 500.0, 15); // 3 + 2 = 5
    ResolveCollisions();
    EXPECT_EQ(gGame.enemyBullets.active[bullet], 1);
    EXPECT_EQ(CharacterTable.hitPoints[1], 100);
}

TEST_F(CollisionsTest, GroupKillRemovesTheWholeGroupWithOneDeathPerMember) {
    // The spawner (type 101, role 1), two guards and the goal (type 105, role 3) are in group 1;
    // one guard is in group 2. Shooting the spawner at 1 hit point kills all four of group 1,
    // disabled slot 2 included.
    const int spawner = SpawnEnemyAt(101, 1000.0, 1000.0, 1, 1);
    SpawnEnemyAt(102, 1200.0, 1000.0, 1, 0);
    SpawnEnemyAt(102, 1300.0, 1000.0, 1, 0);
    const int otherGroup = SpawnEnemyAt(102, 1400.0, 1000.0, 2, 0);
    const int goalOfGroup =
        SpawnEnemyAt(105, 1600.0, 1000.0, 1, 3); // its role takes no effect in a group kill
    gGame.enemies.disabled[2] = 1;               // a broken guard dies with its group too
    ASSERT_EQ(gGame.enemies.count, 5);
    gGame.enemies.hitPoints[spawner] = 1;
    gGame.player.score = 0;
    // Stand-in handles, so that the kit's log tells the death sound from the hit sound.
    KitTestUseHeadless(true);
    // The kit's log writes each play as "play <handle> 1 1". The distinct handles in tables 21 and
    // 12 let the death and hit sounds be counted apart. They are reset after use because the table
    // is global.
    KitTestClearSoundLog();
    SoundTable[21] = 4321;
    SoundTable[12] = 1234;
    Shot(1000.0, 1000.0, 1);
    ResolveCollisions();
    int deathSounds = 0;
    int hitSounds = 0;
    for (const std::string& line : KitTestSoundLog()) {
        if (line == "play 4321 1 1") ++deathSounds;
        if (line == "play 1234 1 1") ++hitSounds;
    }
    SoundTable[21] = SoundTable[12] = 0;
    EXPECT_EQ(deathSounds, 4) << "one death sound per member that fell";
    EXPECT_EQ(hitSounds, 1);
    EXPECT_EQ(gGame.enemies.count, 1);
    EXPECT_EQ(gGame.enemies.active[otherGroup], 1);
    EXPECT_EQ(gGame.enemies.active[goalOfGroup], 0);
    // With the goal's slot freed, the high-water mark drops to slot 3, the highest still active.
    EXPECT_EQ(gGame.enemies.highWater, otherGroup);
    EXPECT_EQ(gGame.player.score, 1000) << "only the shot-down object scores";
    // One explosion (kind 0, image 1101) per member that fell.
    EXPECT_EQ(gGame.effects.count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gGame.effects.imageBase[i], 1101);
    // The spawner's role 1 starts banner A. The goal's role 3 does not start the stage clear in a
    // group kill.
    EXPECT_EQ(gStage.bannerATimer, 1);
    EXPECT_EQ(gStage.bannerBTimer, 0);
    EXPECT_EQ(gStage.stageClearCounter, 0);
}

struct RoleCase {
    int role;
    int bannerA, bannerB, clear;                // before the kill
    int bannerAAfter, bannerBAfter, clearAfter; // after it
};

// Role 1 starts banner A and role 2 banner B, each only while both banners are 0. Role 3 starts
// the stage clear only while it is 0, even with a banner running. Role 0 does nothing. KillEnemy
// is called directly.
TEST_F(CollisionsTest, RolesStartABannerOnlyWhenNoneRunsAndTheStageClearOnlyOnce) {
    const RoleCase cases[] = {
        {1, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 1, 0},   {1, 0, 5, 0, 0, 5, 0}, {2, 7, 0, 0, 7, 0, 0},
        {3, 0, 0, 0, 0, 0, 1}, {3, 0, 0, 40, 0, 0, 40}, {0, 0, 0, 0, 0, 0, 0}, {3, 3, 0, 0, 3, 0, 1},
    };
    for (const RoleCase& c : cases) {
        SetUp();
        gStage.bannerATimer = c.bannerA;
        gStage.bannerBTimer = c.bannerB;
        gStage.stageClearCounter = c.clear;
        const int slot = SpawnEnemyAt(103, 1000.0, 1000.0, 101, c.role);
        ASSERT_GE(slot, 0);
        KillEnemy(slot);
        SCOPED_TRACE(testing::Message() << "role " << c.role);
        EXPECT_EQ(gStage.bannerATimer, c.bannerAAfter);
        EXPECT_EQ(gStage.bannerBTimer, c.bannerBAfter);
        EXPECT_EQ(gStage.stageClearCounter, c.clearAfter);
        EXPECT_EQ(gGame.enemies.count, 0);
    }
}

// Unlike in a group kill, a goal shot down directly starts the stage clear.
TEST_F(CollisionsTest, GoalFallsToShotsAndStartsTheStageClear) {
    const int goal = SpawnEnemyAt(105, 1000.0, 1000.0, 999, 3);
    gGame.enemies.hitPoints[goal] = 3;
    Shot(1000.0, 1000.0, 3);
    ResolveCollisions();
    EXPECT_EQ(gGame.enemies.count, 0);
    EXPECT_EQ(gStage.stageClearCounter, 1);
}

struct SwitchCase {
    int order[3];
    int current;
    int alive[8]; // hit points of characters 1..8
    int result;
    int orderAfter[3];
    int currentAfter;
};

// On a living member, the search moves on from the current slot and wraps, skipping empty and dead
// slots (hit points 0 or less), and returns 0. If all of the order is down, it builds a new order
// from the lowest living ids, pads it with 0 and leads with slot 1. If no one is alive, it returns
// 1 and changes nothing.
TEST_F(CollisionsTest, PartySwitchPassesTheLeadOrFormsANewOrder) {
    const SwitchCase cases[] = {
        // Current slot 3 dead, characters 1 and 2 alive: slot 1 leads.
        {{1, 2, 3}, 3, {100, 100, 0, 0, 0, 0, 0, 0}, 0, {1, 2, 3}, 1},
        // Current slot 1 dead, slot 2 dead too: slot 3 leads.
        {{1, 2, 3}, 1, {0, 0, 5, 0, 0, 0, 0, 0}, 0, {1, 2, 3}, 3},
        // An empty slot counts as dead.
        {{4, 0, 6}, 1, {0, 0, 0, 0, 0, 1, 0, 0}, 0, {4, 0, 6}, 3},
        // The whole order down: the first three living characters by id.
        {{1, 2, 3}, 2, {0, 0, 0, 0, 50, 0, 0, 1}, 0, {5, 8, 0}, 1},
        {{1, 2, 3}, 3, {0, 0, 0, 9, 0, 0, 0, 0}, 0, {4, 0, 0}, 1},
        {{1, 2, 3}, 1, {0, 0, 0, 1, 2, 3, 4, 5}, 0, {4, 5, 6}, 1},
        // Negative hit points are dead too.
        {{1, 2, 3}, 1, {-5, 0, 0, 0, 0, 0, 7, 0}, 0, {7, 0, 0}, 1},
        // Nobody left: the order stays as it was.
        {{1, 2, 3}, 2, {0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 2, 3}, 2},
        {{7, 0, 0}, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 1, {7, 0, 0}, 1},
    };
    for (const SwitchCase& c : cases) {
        SetUp();
        // Party slots are numbered 1 to 3.
        for (int k = 0; k < 3; ++k) gGame.party.slot[k + 1] = c.order[k];
        gGame.party.current = c.current;
        for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = c.alive[id - 1];
        SCOPED_TRACE(testing::Message()
                     << "order " << c.order[0] << c.order[1] << c.order[2] << " slot " << c.current);
        EXPECT_EQ(SwitchToNextCharacter(), c.result);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(gGame.party.slot[k + 1], c.orderAfter[k]) << "slot " << k + 1;
        EXPECT_EQ(gGame.party.current, c.currentAfter);
    }
}

} // namespace
