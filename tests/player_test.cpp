// The walk of the current character: blocking by walls and stage objects, the camera's dead zone, the
// facing, the walk animation and the sprite chosen for drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/contact_grid.h"
#include "game/player.h"
#include "tests/support/world_setup.h"

namespace {

// An obstacle given as a centre and half-extents; PutWall and PutEnemy turn it into each pool's
// fields, such as a halfWidth of 10 into a width of 20.
struct Box {
    double x, y, halfWidth, halfHeight;
};

class PlayerTest : public ::testing::Test {
  protected:
    // Zeroing the whole game and stage resets every pool and counter, so the looping tests call
    // SetUp again before each row to start from the same world.
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        InitCharacterTable();
        FillPartySlots(1); // Tessaly, in slot 1, walks at 3.0
        gGame.player.x = 100.0;
        gGame.player.y = 100.0;
        // A nonzero presentValue is one condition for PlayerSpriteImage to return an image;
        // setting it to 0 leaves nothing drawn.
        gGame.player.presentValue = 100;
        CameraX = 100.0;
        CameraY = 100.0;
    }

    // Appends at index count and sets highWater to that index, so walls must be put in order; each
    // wall carries both full and half sizes.
    static void PutWall(const Box& b, int kind) {
        WallPool& w = gGame.walls;
        const int i = w.count;
        w.active[i] = 1;
        w.x[i] = b.x;
        w.y[i] = b.y;
        w.width[i] = 2 * b.halfWidth;
        w.height[i] = 2 * b.halfHeight;
        w.halfWidth[i] = b.halfWidth;
        w.halfHeight[i] = b.halfHeight;
        w.kind[i] = kind;
        ++w.count;
        w.highWater = i;
        InvalidateWallGrid(); // placed by hand, not through AddWall
    }

    // The pool's drawing sizes are ints, truncated from the box, while the hit box keeps the
    // doubles; disabled is passed through as given.
    static void PutEnemy(const Box& b, int type, int disabled) {
        EnemyPool& e = gGame.enemies;
        const int i = e.count;
        e.active[i] = 1;
        e.type[i] = type;
        e.x[i] = b.x;
        e.y[i] = b.y;
        e.width[i] = static_cast<int>(2 * b.halfWidth);
        e.height[i] = static_cast<int>(2 * b.halfHeight);
        e.halfWidth[i] = static_cast<int>(b.halfWidth);
        e.halfHeight[i] = static_cast<int>(b.halfHeight);
        e.hitHalfWidth[i] = b.halfWidth;
        e.hitHalfHeight[i] = b.halfHeight;
        e.disabled[i] = disabled;
        ++e.count;
        e.highWater = i;
    }
};

// Each obstacle maps to one setup: solid walls are kind 1, no-entry walls kind 2, stage objects
// type 101, disabled guards type 102 with disabled set, and minions type 1.
enum Obstacle { kNothing, kSolidWall, kNoEntryWall, kStageObject, kDisabledObject, kMinion };

// A row gives the obstacle, the directions to call MovePlayerAxis with, and the velocity expected
// after them.
struct BlockCase {
    const char* name;
    Obstacle obstacle;
    Box box;
    std::vector<int> directions; // in the order the stage calls them: down, left, up, right
    double vx, vy;
};

// The player stands at (100, 100) with a body box of 4 either way and walks at 3.0 per frame.
const BlockCase kBlockCases[] = {
    {"free walk right", kNothing, {}, {4}, 3.0, 0.0},
    {"wall ahead blocks", kSolidWall, {115, 100, 10, 10}, {4}, 0.0, 0.0},
    {"no-entry wall blocks alike", kNoEntryWall, {115, 100, 10, 10}, {4}, 0.0, 0.0},
    {"touching a wall does not block", kSolidWall, {117, 100, 10, 10}, {4}, 3.0, 0.0},
    {"wall beyond the step does not block", kSolidWall, {118, 100, 10, 10}, {4}, 3.0, 0.0},
    {"down-right slides down a wall on the right", kSolidWall, {115, 100, 10, 10}, {1, 4}, 0.0, 3.0},
    {"up into a ceiling stops", kSolidWall, {100, 85, 10, 10}, {3}, 0.0, 0.0},
    {"up-left corner of a wall slides left", kSolidWall, {85, 85, 10, 10}, {2, 3}, -3.0, 0.0},
    {"up-left corner of an object slides up", kStageObject, {85, 85, 10, 10}, {2, 3}, 0.0, -3.0},
    {"down-left corner of a wall cancels x", kSolidWall, {85, 115, 10, 10}, {1, 2}, 0.0, 3.0},
    {"down-left corner of an object cancels x", kStageObject, {85, 115, 10, 10}, {1, 2}, 0.0, 3.0},
    {"up-right corner of a wall cancels x", kSolidWall, {115, 85, 10, 10}, {3, 4}, 0.0, -3.0},
    {"stage object ahead blocks", kStageObject, {115, 100, 10, 10}, {4}, 0.0, 0.0},
    {"touching a stage object does not block", kStageObject, {117, 100, 10, 10}, {4}, 3.0, 0.0},
    {"disabled guard does not block", kDisabledObject, {115, 100, 10, 10}, {4}, 3.0, 0.0},
    {"minion does not block", kMinion, {115, 100, 10, 10}, {4}, 3.0, 0.0},
    {"up beats down", kNothing, {}, {1, 3}, 0.0, -3.0},
    {"right beats left", kNothing, {}, {2, 4}, 3.0, 0.0},
    {"unknown direction sets nothing", kNothing, {}, {0, 5}, 0.0, 0.0},
};

// With the player's right edge at 104 and a step of 3, the moved box reaches 107. A wall centred
// at 115 with half-width 10 starts at 105 and overlaps, so it blocks. One centred at 117 starts at
// 107 and only touches, so it does not. The corner rows show that a later call's check counts the
// velocity set by an earlier one: a wall at (85, 85) is missed by the left or the up step alone,
// yet after both, one axis is cancelled.
TEST_F(PlayerTest, MovePlayerAxisBlocksAsTheTableSays) {
    for (const BlockCase& c : kBlockCases) {
        SetUp();
        switch (c.obstacle) {
        case kNothing:
            break;
        case kSolidWall:
            PutWall(c.box, 1);
            break;
        case kNoEntryWall:
            PutWall(c.box, 2);
            break;
        case kStageObject:
            PutEnemy(c.box, 101, 0);
            break;
        case kDisabledObject:
            PutEnemy(c.box, 102, 1);
            break;
        case kMinion:
            PutEnemy(c.box, 1, 0);
            break;
        }
        for (int d : c.directions) MovePlayerAxis(d);
        EXPECT_DOUBLE_EQ(gGame.player.vx, c.vx) << c.name;
        EXPECT_DOUBLE_EQ(gGame.player.vy, c.vy) << c.name;
        EXPECT_DOUBLE_EQ(gGame.player.x, 100.0) << c.name << ": the position waits for the update";
    }
}

// Slot 0 is freed while count and highWater still cover it, so blocking must go by each wall's
// active flag, not by the count alone.
TEST_F(PlayerTest, WallsFreedFromThePoolNoLongerBlock) {
    PutWall({115, 100, 10, 10}, 1);
    PutWall({300, 300, 10, 10}, 1);
    gGame.walls.active[0] = 0;
    MovePlayerAxis(4);
    EXPECT_DOUBLE_EQ(gGame.player.vx, 3.0);
}

// The speed comes from the character in slot[current] at each call: changing the current slot, or
// the character in that slot, changes the next velocity.
TEST_F(PlayerTest, SpeedIsTheCurrentCharactersLookedUpAfresh) {
    gGame.party.current = 2; // Brumwen, 2.5
    MovePlayerAxis(2);
    EXPECT_DOUBLE_EQ(gGame.player.vx, -2.5);
    gGame.party.slot[2] = 7; // Pimbrel, 2.0
    MovePlayerAxis(1);
    EXPECT_DOUBLE_EQ(gGame.player.vy, 2.0);
}

struct CameraCase {
    const char* name;
    double camera, position, velocity;
    double cameraAfter;
};

// The camera moves by the player's velocity whenever the position after the step lies outside the
// dead zone. For example, 1119 + 3 = 1122 is 122 ahead of 1000, so the camera moves, but 1122 - 3
// = 1119 is 116 ahead of 1003, so it stays. In the fractional row the camera is taken as 1000
// against 1120.5, then keeps its fraction and ends at 1003.9.
TEST_F(PlayerTest, CameraFollowsOnlyBeyondTheDeadZone) {
    const CameraCase cases[] = {
        {"inside the zone", 1000, 1100, 3, 1000},
        {"crossing the right edge", 1000, 1119, 3, 1003},
        {"walking back left from the edge", 1003, 1122, -3, 1003},
        {"crossing the left edge", 1000, 881, -3, 997},
        {"standing beyond the edge", 1000, 1300, 0, 1000},
        {"far beyond, walking back", 1000, 1300, -3, 997},
        {"fractional camera compared as a whole number", 1000.9, 1117.5, 3, 1003.9},
    };
    for (const CameraCase& c : cases) {
        SetUp();
        CameraX = c.camera;
        CameraY = 500;
        gGame.player.x = c.position;
        gGame.player.y = 500;
        gGame.player.vx = c.velocity;
        UpdatePlayerAndCamera();
        EXPECT_DOUBLE_EQ(gGame.player.x, c.position + c.velocity) << c.name;
        EXPECT_DOUBLE_EQ(CameraX, c.cameraAfter) << c.name;
        EXPECT_DOUBLE_EQ(CameraY, 500) << c.name;
    }
    const CameraCase vertical[] = {
        {"inside", 500, 570, 3, 500},
        {"crossing below", 500, 579, 3, 503},
        {"crossing above", 500, 421, -3, 497},
    };
    for (const CameraCase& c : vertical) {
        SetUp();
        CameraX = 100;
        CameraY = c.camera;
        gGame.player.x = 100;
        gGame.player.y = c.position;
        gGame.player.vy = c.velocity;
        UpdatePlayerAndCamera();
        EXPECT_DOUBLE_EQ(CameraY, c.cameraAfter) << c.name;
        EXPECT_DOUBLE_EQ(CameraX, 100) << c.name;
    }
}

// Facing is in degrees with y growing downward, so positive vy faces 90; with no velocity the
// preset 180 remains.
TEST_F(PlayerTest, FacingFollowsTheSignsOfTheVelocity) {
    struct {
        double vx, vy;
        int facing;
    } const cases[] = {
        {3, 3, 45},   {0, 3, 90},   {-3, 3, 135},  {3, 0, 0},   {-3, 0, 180},
        {3, -3, 315}, {0, -3, 270}, {-3, -3, 225}, {0, 0, 180}, // standing still keeps the facing
    };
    for (const auto& c : cases) {
        SetUp();
        gGame.player.facing = 180;
        gGame.player.vx = c.vx;
        gGame.player.vy = c.vy;
        UpdatePlayerAndCamera();
        EXPECT_EQ(gGame.player.facing, c.facing) << c.vx << "," << c.vy;
    }
}

// A frame that changes the facing leaves walkCounter as it was; later frames in the same direction
// advance it by one, and a still frame holds it.
TEST_F(PlayerTest, TurningCostsOneStepOfTheWalkAnimation) {
    PlayerState& p = gGame.player;
    p.facing = 0;
    p.walkCounter = 5;
    p.vx = -3;
    UpdatePlayerAndCamera(); // turns left
    EXPECT_EQ(p.facing, 180);
    EXPECT_EQ(p.walkCounter, 5);
    UpdatePlayerAndCamera(); // keeps walking left
    EXPECT_EQ(p.walkCounter, 6);
    p.vx = 0;
    UpdatePlayerAndCamera(); // standing still keeps the frame
    EXPECT_EQ(p.walkCounter, 6);
}

// The counter runs 0 to 31, so 31 advances to 0 rather than 32.
TEST_F(PlayerTest, WalkCounterWrapsAt32) {
    PlayerState& p = gGame.player;
    p.facing = 0;
    p.walkCounter = 31;
    p.vx = 3;
    UpdatePlayerAndCamera();
    EXPECT_EQ(p.walkCounter, 0);
}

// Under aimLock the facing stays 90 against an up-left velocity, and the counter still advances
// from the 0 that SetUp left.
TEST_F(PlayerTest, AimLockKeepsTheFacingButTheAnimationRuns) {
    PlayerState& p = gGame.player;
    p.facing = 90;
    p.aimLock = 1;
    p.vx = -3;
    p.vy = -3;
    UpdatePlayerAndCamera();
    EXPECT_EQ(p.facing, 90);
    EXPECT_EQ(p.walkCounter, 1);
}

// The expected images fit spriteBase + 1 + 5 × row + walkCounter / 8. The rows are 90, then 135 or
// 45, then 180 or 0, then 225 or 315, then 270. Right-facing angles reuse the left rows mirrored.
// For example, facing 0 with counter 9 gives 6000 + 1 + 10 + 1 = 6012, mirrored. The last case
// shows the base follows the current character, with 6200 giving 6201.
TEST_F(PlayerTest, SpriteRowColumnAndMirrorByFacing) {
    struct {
        int facing, walkCounter;
        int image, mirrored;
    } const cases[] = {
        {90, 0, 6001, 0},  {135, 8, 6007, 0}, {180, 16, 6013, 0}, {225, 31, 6019, 0},
        {270, 0, 6021, 0}, {45, 0, 6006, 1},  {0, 9, 6012, 1},    {315, 24, 6019, 1},
    };
    for (const auto& c : cases) {
        gGame.player.facing = c.facing;
        gGame.player.walkCounter = c.walkCounter;
        int mirrored = -1;
        EXPECT_EQ(PlayerSpriteImage(&mirrored), c.image) << c.facing;
        EXPECT_EQ(mirrored, c.mirrored) << c.facing;
    }
    gGame.party.current = 3; // Fenlow
    gGame.player.facing = 90;
    gGame.player.walkCounter = 0;
    int mirrored = 0;
    EXPECT_EQ(PlayerSpriteImage(&mirrored), 6201);
}

// Any one of a running deathTimer, a zero presentValue or an empty slot gives image 0.
TEST_F(PlayerTest, NothingIsDrawnWhileDyingOrAbsent) {
    int mirrored = 0;
    gGame.player.facing = 90;
    gGame.player.deathTimer = 1;
    EXPECT_EQ(PlayerSpriteImage(&mirrored), 0);
    gGame.player.deathTimer = 0;
    gGame.player.presentValue = 0;
    EXPECT_EQ(PlayerSpriteImage(&mirrored), 0);
    gGame.player.presentValue = 100;
    gGame.party.slot[1] = 0; // an empty order slot has no sprite
    EXPECT_EQ(PlayerSpriteImage(&mirrored), 0);
}

// Zeroing a hit-point entry first shows that InitCharacterTable rewrites every entry rather than
// keeping earlier values; rows are indexed by character id from 1 to 8.
TEST_F(PlayerTest, CharacterTableHoldsTheEightCharacters) {
    struct {
        int id;
        double speed;
        int face, base, normal, special, cost, refill;
    } const rows[] = {
        {1, 3.0, 151, 6000, 1, 11, 10, 2}, {2, 2.5, 161, 6100, 1, 12, 8, 2},
        {3, 2.5, 171, 6200, 1, 13, 10, 2}, {4, 2.5, 181, 6300, 2, 14, 10, 3},
        {5, 2.5, 191, 6400, 1, 15, 8, 2},  {6, 2.5, 201, 6500, 1, 16, 10, 2},
        {7, 2.0, 211, 6600, 3, 17, 20, 2}, {8, 3.0, 221, 6700, 4, 18, 8, 2},
    };
    CharacterTable.hitPoints[4] = 0;
    InitCharacterTable();
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(CharacterTable.speed[r.id], r.speed);
        EXPECT_EQ(CharacterTable.hitPoints[r.id], 100);
        EXPECT_EQ(CharacterTable.faceImage[r.id], r.face);
        EXPECT_EQ(CharacterTable.spriteBase[r.id], r.base);
        EXPECT_EQ(CharacterTable.normalShotType[r.id], r.normal);
        EXPECT_EQ(CharacterTable.specialShotType[r.id], r.special);
        EXPECT_EQ(CharacterTable.gaugeCost[r.id], r.cost);
        EXPECT_EQ(CharacterTable.gaugeRefill[r.id], r.refill);
    }
}

// Only slots 1 to 3 are used by the other tests; slot numbers 0 and 4 fall outside and give
// character 0.
TEST_F(PlayerTest, CurrentCharacterOfAnOutOfRangeSlotIsNone) {
    EXPECT_EQ(CurrentCharacter(), 1);
    gGame.party.current = 0;
    EXPECT_EQ(CurrentCharacter(), 0);
    gGame.party.current = 4;
    EXPECT_EQ(CurrentCharacter(), 0);
}

} // namespace
