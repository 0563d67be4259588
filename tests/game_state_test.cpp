// Pools, creators, resets and sweeps of the play state.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "game/enemies.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/sound_table.h"
#include "platform/media/kit_test.h"

namespace {

// Fixture that returns the pools and the stage record to a known state before each test, so that
// no test sees the objects or flags of another.
class GameStateTest : public ::testing::Test {
  protected:
    // Mode 2, by the ResetModes table, empties the pools but keeps stage values, so the stage
    // record is replaced wholesale afterwards.
    void SetUp() override {
        ResetGameState(2);
        gStage = StageState{};
    }
};

// Fills slot after slot of a pool through its creator until the pool refuses; every created object
// is placed apart from the others so that enemy spacing never interferes.
void CreateOne(int pool, int n) {
    // Each n maps to its own point: x steps by 40 over 500 columns and y by 40 per row of 500, so
    // n = 503 gives (220, 140).
    double x = 100.0 + 40.0 * (n % 500);
    double y = 100.0 + 40.0 * (n / 500);
    // A pool number outside the five cases falls through and creates nothing.
    switch (pool) {
    case kShotPoolNo:
        AddPlayerShot({1, 1, x, y, 1001, 10, 8.0, 0, 0, 0, 32, 8});
        break;
    case kEnemyPoolNo:
        // The hit halves of 8.0 x 8.0 need only 16 pixels between centres, so the 40-pixel step
        // keeps every newcomer clear of the earlier ones.
        AddEnemy({1, 5, 30, 2041, 0, 0, 3, 0, 32, 48, 1, 0, 1.0, x, y, 8.0, 8.0, 0.0, 0.0});
        break;
    case kEnemyBulletPoolNo:
        AddEnemyBullet({10, 1101, 90, 3.0, x, y, 4.0, 4.0, 16.0, 16.0});
        break;
    case kEffectPoolNo: {
        EffectDescription d{1101, 0.0, 2,  static_cast<int>(x), static_cast<int>(y), 96.0, 96, 96.0, 1, 7,
                            3,    2,   192};
        // The second argument becomes the effect's rotation and the third is halved into
        // halfDrawSize, as EffectWithoutAReadableImageDrawsAtScaleOne checks with 30 and 96.
        AddEffect(d, 0, 96);
        break;
    }
    case kWallPoolNo:
        AddWall(x, y, 32.0, 32.0, 1, 3901);
        break;
    }
}

// A pool's count and high-water index; -1, -1 for a number without a pool.
std::pair<int, int> PoolFill(int pool) {
    // Returning both numbers as a pair lets a test check count and high-water with one ASSERT_EQ
    // against std::make_pair.
    switch (pool) {
    case kShotPoolNo:
        return {gGame.shots.count, gGame.shots.highWater};
    case kEnemyPoolNo:
        return {gGame.enemies.count, gGame.enemies.highWater};
    case kEnemyBulletPoolNo:
        return {gGame.enemyBullets.count, gGame.enemyBullets.highWater};
    case kEffectPoolNo:
        return {gGame.effects.count, gGame.effects.highWater};
    case kWallPoolNo:
        return {gGame.walls.count, gGame.walls.highWater};
    }
    return {-1, -1};
}

// Fills each pool to its slot count, then checks that one more creation leaves every byte of gGame
// unchanged, not only the pool's count.
TEST_F(GameStateTest, FullPoolCreatesNothingAndChangesNothing) {
    struct Case {
        int pool;
        int slots;
    };
    const Case cases[] = {{kShotPoolNo, kShotSlots},
                          {kEnemyPoolNo, kEnemySlots},
                          {kEnemyBulletPoolNo, kEnemyBulletSlots},
                          {kEffectPoolNo, kEffectSlots},
                          {kWallPoolNo, kWallSlots}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        ResetGameState(2);
        for (int n = 0; n < c.slots; ++n) CreateOne(c.pool, n);
        // A full pool of n slots has count n and high-water n - 1, the index of its last slot.
        ASSERT_EQ(PoolFill(c.pool), std::make_pair(c.slots, c.slots - 1));
        ASSERT_EQ(FindFreeSlot(c.pool), -1);

        // A raw byte copy of all of gGame, so that memcmp catches a stray write to any pool or
        // field, not just to the pool under test.
        auto before = std::make_unique<unsigned char[]>(sizeof gGame);
        std::memcpy(before.get(), &gGame, sizeof gGame);
        // n = slots + 7 gives a point no filled object used, so the refusal cannot come from enemy
        // spacing.
        CreateOne(c.pool, c.slots + 7);
        EXPECT_EQ(std::memcmp(before.get(), &gGame, sizeof gGame), 0) << "a full pool was written to";
    }
}

// Creates shots in slots 0 to 4, removes them in a set order and checks count and high-water after
// every step, including removals of slots already empty.
TEST_F(GameStateTest, HighWaterFollowsRemovals) {
    EXPECT_EQ(HighestUsedSlot(kShotPoolNo), 0);
    EXPECT_EQ(FindFreeSlot(kShotPoolNo), 0);
    for (int n = 0; n < 5; ++n) CreateOne(kShotPoolNo, n);
    ASSERT_EQ(gGame.shots.highWater, 4);

    struct Step {
        int removed;
        int count;
        int highWater;
    };
    // Below the top leaves the index; the top falls to the next slot in use; the last one to 0.
    const Step steps[] = {{2, 4, 4}, {4, 3, 3}, {2, 3, 3}, {3, 2, 1}, {0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.removed);
        RemoveFromPool(kShotPoolNo, s.removed);
        EXPECT_EQ(gGame.shots.count, s.count);
        EXPECT_EQ(gGame.shots.highWater, s.highWater);
        // After each removal the slot's active flag is 0, whether the slot was in use or not.
        EXPECT_EQ(gGame.shots.active[s.removed], 0);
    }

    // Low slots are reused first, and the index climbs back with the creations.
    CreateOne(kShotPoolNo, 0);
    CreateOne(kShotPoolNo, 1);
    EXPECT_EQ(gGame.shots.active[0] + gGame.shots.active[1], 2);
    // The high-water index is 1, the higher of the two refilled slots.
    EXPECT_EQ(gGame.shots.highWater, 1);
    EXPECT_EQ(gGame.shots.count, 2);
}

// Each number in the list names no pool: FindFreeSlot answers -1, HighestUsedSlot 0, and
// RemoveFromPool does nothing; slot indexes -1 and kEnemyBulletSlots, just outside the range, then
// leave the one bullet counted.
TEST_F(GameStateTest, PoolNumbersWithoutAPoolAreRefused) {
    for (int pool : {-1, 4, 7, 100}) {
        EXPECT_EQ(FindFreeSlot(pool), -1);
        EXPECT_EQ(HighestUsedSlot(pool), 0);
        RemoveFromPool(pool, 0);
    }
    CreateOne(kEnemyBulletPoolNo, 0);
    RemoveFromPool(kEnemyBulletPoolNo, -1);
    RemoveFromPool(kEnemyBulletPoolNo, kEnemyBulletSlots);
    EXPECT_EQ(gGame.enemyBullets.count, 1);
}

// AddEnemy refuses a newcomer whose hit box overlaps an existing enemy's; boxes that only share an
// edge count as apart, and a disabled enemy still blocks.
TEST_F(GameStateTest, EnemySpacingByHitBoxes) {
    struct Case {
        const char* what;
        double x, y;
        int disabledNeighbour;
        bool accepted;
    };
    // The neighbour stands at (500, 500) with hit halves 16 x 24; the newcomer's are 8 x 8.
    const Case cases[] = {
        {"touching on the right", 524.0, 500.0, 0, true},
        {"touching below", 500.0, 532.0, 0, true},
        {"touching a corner", 476.0, 468.0, 0, true},
        {"half a pixel into it", 523.5, 500.0, 0, false},
        {"inside in y, beside in x", 530.0, 510.0, 0, true},
        {"over a disabled guard", 505.0, 505.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState(2);
        AddEnemy({102, 10200, 1000, 3002, 0, 1, 1, 0, 32, 48, 0, 0, 0.0, 500.0, 500.0, 16.0, 24.0, 0.0, 0.0});
        // The disabled flag is set after creation, so the last case shows that AddEnemy still
        // spaces against a disabled enemy.
        gGame.enemies.disabled[0] = c.disabledNeighbour;
        AddEnemy({1, 5, 30, 2041, 0, 0, 3, 0, 32, 48, 1, 0, 1.0, c.x, c.y, 8.0, 8.0, 0.0, 0.0});
        // Count and the second slot's active flag are checked together, so a refused newcomer must
        // write neither.
        EXPECT_EQ(gGame.enemies.count, c.accepted ? 2 : 1);
        EXPECT_EQ(gGame.enemies.active[1], c.accepted ? 1 : 0);
    }
}

// Checks what each creator stores and derives from its record: halved sizes, copied hit halves and
// margins, and values such as deathSound 21 or behaviourState 1 that no field of the record holds.
TEST_F(GameStateTest, CreatorsStoreTheirRecords) {
    AddEnemy({101, 400, 1000, 3001, 1, 3, 1, 77, 33, 47, 0, 88, 0.5, 10.0, 20.0, 64.0, 60.0, 1.5, 2.5});
    const EnemyPool& e = gGame.enemies;
    EXPECT_EQ(e.type[0], 101);
    EXPECT_EQ(e.hitPoints[0], 400);
    EXPECT_EQ(e.role[0], 1);
    EXPECT_EQ(e.group[0], 3);
    // The record's 33 x 47 halves with truncation to 16 and 23.
    EXPECT_EQ(e.halfWidth[0], 16);
    EXPECT_EQ(e.halfHeight[0], 23);
    EXPECT_EQ(e.deathSound[0], 21);
    EXPECT_EQ(e.behaviourState[0], 1);
    EXPECT_EQ(e.reserved1[0], 1);
    EXPECT_EQ(e.reserved5[0], 1);
    EXPECT_EQ(e.reserved2[0], 77);
    EXPECT_EQ(e.reserved6[0], 88);
    EXPECT_DOUBLE_EQ(e.reserved3[0], 1.5);
    EXPECT_DOUBLE_EQ(e.reserved4[0], 2.5);
    EXPECT_DOUBLE_EQ(e.hitHalfHeight[0], 60.0);

    AddPlayerShot({1, 1, 5.0, 6.0, 1002, 10, 8.0, 45, 45, 0, 15, 6});
    const ShotPool& s = gGame.shots;
    // The width 15 halves to 7 both in the int halfWidth and in the double halfWidthD, truncated
    // in both, while hitHalfWidth takes the record's 6 as given.
    EXPECT_EQ(s.halfWidth[0], 7);
    EXPECT_DOUBLE_EQ(s.halfWidthD[0], 7.0);
    EXPECT_DOUBLE_EQ(s.hitHalfWidth[0], 6.0);
    EXPECT_EQ(s.width[0], 15);

    AddEnemyBullet({10, 1110, 135, 2.5, 1.0, 2.0, 4.0, 5.0, 30.0, 31.0});
    const EnemyBulletPool& b = gGame.enemyBullets;
    // halfWidth 16 and width 32 appear in no field of the record, and drawAngle starts at 0; the
    // record's 30.0 and 31.0 land in the margins.
    EXPECT_EQ(b.halfWidth[0], 16);
    EXPECT_EQ(b.width[0], 32);
    EXPECT_EQ(b.drawAngle[0], 0);
    EXPECT_DOUBLE_EQ(b.marginWidth[0], 30.0);
    EXPECT_DOUBLE_EQ(b.marginHeight[0], 31.0);
    // Only the sum of the four reserved5 entries is checked, so which of them are set is left
    // open.
    EXPECT_EQ(b.reserved5[0][0] + b.reserved5[0][1] + b.reserved5[0][2] + b.reserved5[0][3], 2);
}

TEST_F(GameStateTest, EffectWithoutAReadableImageDrawsAtScaleOne) {
    // No image is loaded in this process, and the bases below name no picture or lie outside the
    // image table: the scale must not come from a division by a missing width.
    for (int base : {1101, 0, -5, kImageTableSize, 1 << 30}) {
        SCOPED_TRACE(base);
        ResetGameState(2);
        // The description's 63s give halfSize 31 by truncated halving; the call's 96 gives
        // halfDrawSize 48, and its 30 becomes the rotation.
        EffectDescription d{base, 0.0, 2, 100, 50, 63.0, 63, 63.0, 1, 7, 3, 2, 192};
        AddEffect(d, 30, 96);
        ASSERT_EQ(gGame.effects.count, 1);
        EXPECT_DOUBLE_EQ(gGame.effects.scale[0], 1.0);
        EXPECT_EQ(gGame.effects.halfDrawSize[0], 48);
        EXPECT_EQ(gGame.effects.halfSize[0], 31);
        EXPECT_EQ(gGame.effects.rotation[0], 30);
        EXPECT_DOUBLE_EQ(gGame.effects.x[0], 100.0);
    }
}

// Sets every field that a reset may touch to a recognisable value.
void DirtyEverything() {
    gStage.stage = 5;
    gStage.pauseFlag = 1;
    gStage.continueFlag = 1;
    gStage.stageClearCounter = 9;
    gStage.frameCounter = 1234;
    gStage.commentFrames = 7;
    // Both ends of the comment queue, indices 0 and 99, are set, so a reset that clears only part
    // of it shows up.
    gStage.CommentQueue[0] = 3;
    gStage.CommentQueue[99] = 4;
    gStage.sponsorGiftPaid = 1;
    gStage.bannerATimer = 5;
    gStage.bannerBTimer = 6;
    gStage.cycleCounter = 250;
    gStage.invulnerabilityFlag = 1;
    PlayerState& p = gGame.player;
    p.x = p.y = 1.0;
    p.vx = p.vy = 2.0;
    p.bodyHalfWidth = p.hitHalfWidth = 9.0;
    p.presentValue = 3;
    p.gauge = 321;
    p.walkCounter = 17;
    p.money = 5;
    p.score = 4444;
    p.weaponLevels[1][2] = 3;
    p.weaponStats[1] = 8;
    p.buffTimers[7] = 12;
    CameraX = CameraY = 9.0;
    // All eight characters get 7 hit points; ResetModes reads character 8.
    for (int c = 1; c <= 8; ++c) CharacterTable.hitPoints[c] = 7;
    gGame.party = PartyOrder{{0, 4, 5, 6}, 3};
    // One enemy and one wall let the pooled column show whether a mode empties the pools.
    CreateOne(kEnemyPoolNo, 0);
    CreateOne(kWallPoolNo, 0);
}

TEST_F(GameStateTest, ResetModes) {
    // pause is checked against both pauseFlag and continueFlag and picks whether stageClearCounter
    // keeps its 9; x is expected in both p.x and p.y, and hp is read from character 8.
    struct Expect {
        int mode;
        int stage, pause, frame, queueHead, queueTail, banner, cycle;
        double x, camX, vx, body;
        int hp, present, gauge, walk, money, level, stat, buff, invulnerable;
        int party1, current, pooled;
    };
    // Mode 0 and 5 change nothing: every value stays as DirtyEverything left it.
    const Expect table[] = {
        {0, 5, 1, 1234, 3, 4, 5, 250, 1.0, 9.0, 2.0, 9.0, 7, 3, 321, 17, 5, 3, 8, 12, 1, 4, 3, 1},
        {1, 1, 0, 1234, 3, 4, 0, 0, 400.0, 400.0, 0.0, 4.0, 7, 100, 1000, 0, 100000, 0, 0, 0, 0, 4, 3, 0},
        {2, 5, 1, 1234, 3, 4, 5, 250, 1.0, 9.0, 2.0, 9.0, 7, 3, 321, 17, 5, 3, 8, 12, 1, 4, 3, 0},
        {3, 5, 0, 0, 0, 0, 0, 250, 300.0, 1200.0, 0.0, 4.0, 100, 100, 1000, 0, 5, 3, 0, 0, 0, 1, 1, 0},
        {4, 5, 0, 0, 0, 0, 0, 250, 400.0, 1200.0, 2.0, 9.0, 7, 100, 321, 0, 5, 3, 8, 0, 0, 4, 3, 0},
        {5, 5, 1, 1234, 3, 4, 5, 250, 1.0, 9.0, 2.0, 9.0, 7, 3, 321, 17, 5, 3, 8, 12, 1, 4, 3, 1},
    };
    // Read by row: mode 1 is the widest reset (stage 1, money 100000, position 400); mode 3
    // restores hit points, gauge and the party to slot 1; mode 4 keeps velocity, body size, hit
    // points and stats; mode 2 only empties the pools.
    for (const Expect& e : table) {
        SCOPED_TRACE(e.mode);
        ResetGameState(2);
        DirtyEverything();
        ResetGameState(e.mode);
        const PlayerState& p = gGame.player;
        EXPECT_EQ(gStage.stage, e.stage);
        EXPECT_EQ(gStage.pauseFlag, e.pause);
        EXPECT_EQ(gStage.continueFlag, e.pause);
        // stageClearCounter is cleared exactly in the modes that clear the pause flag.
        EXPECT_EQ(gStage.stageClearCounter, e.pause == 1 ? 9 : 0);
        EXPECT_EQ(gStage.frameCounter, e.frame);
        EXPECT_EQ(gStage.CommentQueue[0], e.queueHead);
        EXPECT_EQ(gStage.CommentQueue[99], e.queueTail);
        // The comment counter and the sponsor's gift are cleared exactly where the queue is.
        EXPECT_EQ(gStage.commentFrames, e.queueHead == 0 ? 0 : 7);
        EXPECT_EQ(gStage.sponsorGiftPaid, e.queueHead == 0 ? 0 : 1);
        EXPECT_EQ(gStage.bannerATimer, e.banner);
        EXPECT_EQ(gStage.cycleCounter, e.cycle);
        EXPECT_EQ(gStage.invulnerabilityFlag, e.invulnerable);
        EXPECT_DOUBLE_EQ(p.x, e.x);
        EXPECT_DOUBLE_EQ(p.y, e.x);
        EXPECT_DOUBLE_EQ(CameraX, e.camX);
        EXPECT_DOUBLE_EQ(p.vx, e.vx);
        EXPECT_DOUBLE_EQ(p.bodyHalfWidth, e.body);
        EXPECT_EQ(CharacterTable.hitPoints[8], e.hp);
        EXPECT_EQ(p.presentValue, e.present);
        EXPECT_EQ(p.gauge, e.gauge);
        EXPECT_EQ(p.walkCounter, e.walk);
        EXPECT_EQ(p.money, e.money);
        EXPECT_EQ(p.weaponLevels[1][2], e.level);
        EXPECT_EQ(p.weaponStats[1], e.stat);
        EXPECT_EQ(p.buffTimers[7], e.buff);
        EXPECT_EQ(gGame.party.slot[1], e.party1);
        EXPECT_EQ(gGame.party.current, e.current);
        // The score keeps its 4444 in every mode.
        EXPECT_EQ(p.score, 4444);
        EXPECT_EQ(gGame.enemies.count, e.pooled);
        EXPECT_EQ(gGame.walls.count, e.pooled);
        EXPECT_EQ(gGame.enemies.active[0], e.pooled);
    }
    // The camera's y follows the same rows.
    ResetGameState(3);
    EXPECT_DOUBLE_EQ(CameraY, 1000.0);
    // Mode 3 puts the camera at y 1000 with its x at 1200, and mode 1 puts it at 400 in both axes.
    ResetGameState(1);
    EXPECT_DOUBLE_EQ(CameraY, 400.0);
}

// Three enemies (type 1, type 105, type 300) and 50 bullets; sweep mode 3 removes the bullets
// only, and mode 2 then kills every enemy of type below 300, each with a death sound and an
// effect.
TEST_F(GameStateTest, SweepsKillEnemiesAndRemoveBullets) {
    AddEnemy({1, 5, 30, 2041, 0, 0, 3, 0, 32, 48, 1, 0, 1.0, 100.0, 100.0, 8.0, 8.0, 0.0, 0.0});
    AddEnemy({105, 1100, 1000, 3006, 3, 999, 1, 0, 64, 96, 0, 0, 0.0, 400.0, 400.0, 24.0, 32.0, 0.0, 0.0});
    AddEnemy({300, 1, 1, 0, 0, 0, 1, 0, 8, 8, 0, 0, 0.0, 800.0, 800.0, 4.0, 4.0, 0.0, 0.0});
    // Multiplying n by 37 spreads the bullets over rows and columns of CreateOne's grid.
    for (int n = 0; n < 50; ++n) CreateOne(kEnemyBulletPoolNo, n * 37);

    ClearEnemiesOrBullets(3);
    EXPECT_EQ(gGame.enemyBullets.count, 0);
    EXPECT_EQ(gGame.enemyBullets.highWater, 0);
    // After the sweep the high-water is 0 and slot 0 is the first free slot again.
    EXPECT_EQ(FindFreeSlot(kEnemyBulletPoolNo), 0);
    EXPECT_EQ(gGame.enemies.count, 3);

    // A stand-in handle for the death sound, so that the kit's log shows each play.
    KitTestUseHeadless(true);
    KitTestClearSoundLog();
    // A nonzero value in SoundTable[21] makes each death sound show in the log as "play 4321 1 1";
    // it goes back to 0 right after the sweep so that later tests play nothing through it.
    SoundTable[21] = 4321;
    ClearEnemiesOrBullets(2);
    SoundTable[21] = 0;
    int deathSounds = 0;
    for (const std::string& line : KitTestSoundLog()) deathSounds += line == "play 4321 1 1";
    EXPECT_EQ(deathSounds, 2);
    // Only the type 300 enemy in slot 2 survives, and the high-water stays 2 because that slot is
    // the top one.
    EXPECT_EQ(gGame.enemies.count, 1);
    EXPECT_EQ(gGame.enemies.active[2], 1) << "types of 300 and above survive";
    EXPECT_EQ(gGame.enemies.highWater, 2);
    // Each dying enemy leaves its explosion: the minion's (death effect 3), then the goal's (1).
    ASSERT_EQ(gGame.effects.count, 2);
    // The effects follow the enemy slots in order: effect slot 0 sits at the minion's x of 100,
    // and slot 1 at the second enemy's y of 400.
    EXPECT_EQ(gGame.effects.imageBase[0], 1141);
    EXPECT_DOUBLE_EQ(gGame.effects.x[0], 100.0);
    EXPECT_EQ(gGame.effects.imageBase[1], 1101);
    EXPECT_DOUBLE_EQ(gGame.effects.y[1], 400.0);
}

TEST_F(GameStateTest, WeaponAndPriceTables) {
    // A planted 99 must read 0 after InitWeaponTable, so the init writes entries it leaves empty,
    // not only the ones it fills.
    gGame.weaponTable[4][7] = 99;
    InitWeaponTable();
    EXPECT_EQ(gGame.weaponTable[4][7], 0);
    EXPECT_EQ(gGame.weaponTable[0][1], 999);
    EXPECT_EQ(gGame.weaponTable[2][11], 10);
    EXPECT_EQ(gGame.weaponTable[2][1], 2);
    EXPECT_EQ(gGame.weaponTable[5][31], 5);
    EXPECT_EQ(gGame.weaponTable[4][21], 20);

    InitPriceTable();
    EXPECT_EQ(PriceTable[0], 200);
    EXPECT_EQ(PriceTable[kPriceCount - 1], 800000);
    // Prices rise strictly at every step from 200 to 800000.
    for (int i = 1; i < kPriceCount; ++i) EXPECT_GT(PriceTable[i], PriceTable[i - 1]) << i;
}

} // namespace
