// The volleys of the twelve shot types, the firing rules of the stage's play input, and the flight and
// culling of the shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/player.h"
#include "game/player_shots.h"
#include "game/random_numbers.h"
#include "game/sound_table.h"
#include "game/stage_scene.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"

namespace {

constexpr unsigned kSeed = 20261214;

class PlayerShotsTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        ResetGameState(2);
        InitWeaponTable();
        InitCharacterTable();
        FillPartySlots(1);
        PlayerState& p = gGame.player;
        p.x = 500.7; // spawn points are measured from the truncated position
        p.y = 300.2;
        p.facing = 90;
        p.cooldown = 0;
        p.gauge = 1000;
        p.deathTimer = 0;
        CameraX = 500;
        CameraY = 300;
        ClearKeyStates();
        KitTestClearSoundLog();
    }

    static std::vector<int> ShotAngles() {
        std::vector<int> angles;
        for (int i = 0; i < kShotSlots; ++i)
            if (gGame.shots.active[i] == 1) angles.push_back(gGame.shots.moveAngle[i]);
        return angles;
    }

    static int ShotSoundPlays() {
        const std::string prefix = "play " + std::to_string(SoundTable[11]) + " ";
        int plays = 0;
        for (const std::string& line : KitTestSoundLog())
            if (line.compare(0, prefix.size(), prefix) == 0) ++plays;
        return plays;
    }
};

struct VolleyCase {
    int type;
    int cooldown;
    int image;
    double speed;
    int damage;
    std::vector<int> flashAngles;
    std::vector<int> angles; // flight angles, facing 90; empty when they are random
    int shots;
    int randomLow, randomHigh; // range of random flight angles
    int draws;                 // random numbers the volley takes
};

const VolleyCase kVolleys[] = {
    {1, 6, 1001, 10.0, 10, {90}, {90}, 1, 0, 0, 4},
    {2, 6, 1001, 10.0, 10, {90}, {}, 1, 70, 110, 5},
    {3, 6, 1001, 10.0, 10, {110, 70}, {90, 90}, 2, 0, 0, 8},
    {4, 6, 1001, 10.0, 10, {90}, {90, 270}, 2, 0, 0, 8},
    {11, 3, 1001, 10.0, 10, {90}, {90, 90}, 2, 0, 0, 8},
    {12, 4, 1001, 10.0, 10, {90}, {}, 2, 70, 110, 2},
    {13, 6, 1003, 10.0, 10, {90}, {90, 60, 30, 120, 150}, 5, 0, 0, 0},
    {14, 4, 1001, 10.0, 10, {90}, {}, 2, 45, 135, 2},
    {15, 6, 1005, 15.0, 50, {90}, {90}, 1, 0, 0, 4},
    {16, 6, 1001, 10.0, 10, {90}, {90, 30, -30, 150, 210}, 5, 0, 0, 0},
    {17, 3, 1001, 10.0, 10, {110, 70}, {90, 90, 90, 90}, 4, 0, 0, 16},
    {18, 3, 1001, 10.0, 10, {90}, {90, 210, -30}, 3, 0, 0, 12},
};

TEST_F(PlayerShotsTest, EachTypeFiresItsVolley) {
    for (const VolleyCase& c : kVolleys) {
        SetUp();
        SeedRandomNumbers(kSeed);
        FirePlayerShot(c.type);
        const int next = NextRandomNumber();
        SeedRandomNumbers(kSeed);
        for (int i = 0; i < c.draws; ++i) NextRandomNumber();
        EXPECT_EQ(next, NextRandomNumber()) << "type " << c.type << " took another number of draws";

        EXPECT_EQ(gGame.player.cooldown, c.cooldown) << "type " << c.type;
        EXPECT_EQ(ShotSoundPlays(), 1) << "type " << c.type;
        const ShotPool& s = gGame.shots;
        ASSERT_EQ(s.count, c.shots) << "type " << c.type;
        if (!c.angles.empty()) {
            EXPECT_EQ(ShotAngles(), c.angles) << "type " << c.type;
        }
        for (int i = 0; i < c.shots; ++i) {
            EXPECT_EQ(s.image[i], c.image) << "type " << c.type;
            EXPECT_DOUBLE_EQ(s.speed[i], c.speed) << "type " << c.type;
            EXPECT_EQ(s.damage[i], c.damage) << "type " << c.type;
            EXPECT_EQ(s.drawAngle[i], s.moveAngle[i]) << "type " << c.type;
            EXPECT_EQ(s.pierce[i], 0);
            EXPECT_EQ(s.owner[i], 1);
            EXPECT_EQ(s.moveKind[i], 1);
            EXPECT_EQ(s.halfWidth[i], 16);
            EXPECT_DOUBLE_EQ(s.hitHalfWidth[i], 4.0);
            if (c.angles.empty()) {
                EXPECT_GE(s.moveAngle[i], c.randomLow) << "type " << c.type;
                EXPECT_LE(s.moveAngle[i], c.randomHigh) << "type " << c.type;
            }
            // Every shot starts 23 to 27 pixels from the player, whatever its form.
            const double d = std::hypot(s.x[i] - 500, s.y[i] - 300);
            EXPECT_GT(d, 22.0) << "type " << c.type;
            EXPECT_LT(d, 27.0) << "type " << c.type;
        }
        const EffectPool& e = gGame.effects;
        ASSERT_EQ(e.count, static_cast<int>(c.flashAngles.size())) << "type " << c.type;
        for (size_t k = 0; k < c.flashAngles.size(); ++k) {
            const double a = c.flashAngles[k] * 3.141592 / 180.0;
            EXPECT_EQ(e.imageBase[k], 1004) << "type " << c.type;
            EXPECT_EQ(e.rotation[k], 90) << "type " << c.type << ": the flash turns to the facing";
            EXPECT_DOUBLE_EQ(e.x[k], static_cast<int>(static_cast<float>(500 + 24 * std::cos(a))));
            EXPECT_DOUBLE_EQ(e.y[k], static_cast<int>(static_cast<float>(300 + 24 * std::sin(a))));
        }
    }
}

double Rad(int degrees) {
    return degrees * 3.141592 / 180.0;
}

// The spawn point scattered around an angle: ay, dy, ax, dx drawn in that order.
void ExpectScattered(int slot, int centre, int spread) {
    const int ay = centre + NextRandomNumber() % (2 * spread + 1) - spread;
    const int dy = 24 + NextRandomNumber() % 3;
    const int ax = centre + NextRandomNumber() % (2 * spread + 1) - spread;
    const int dx = 24 + NextRandomNumber() % 3;
    EXPECT_DOUBLE_EQ(gGame.shots.x[slot], 500 + dx * std::cos(Rad(ax))) << "slot " << slot;
    EXPECT_DOUBLE_EQ(gGame.shots.y[slot], 300 + dy * std::sin(Rad(ay))) << "slot " << slot;
}

TEST_F(PlayerShotsTest, RandomDrawsFollowTheFixedOrder) {
    // Type 2: flight angle first, then the scattered spawn point around the facing.
    SeedRandomNumbers(kSeed);
    FirePlayerShot(2);
    SeedRandomNumbers(kSeed);
    EXPECT_EQ(gGame.shots.moveAngle[0], 90 + 20 - NextRandomNumber() % 41);
    ExpectScattered(0, 90, 6);

    // Type 17: four shots around facing + 20, - 20, + 20, - 20, all flying along the facing.
    SetUp();
    SeedRandomNumbers(kSeed);
    FirePlayerShot(17);
    SeedRandomNumbers(kSeed);
    const int centres[] = {110, 70, 110, 70};
    for (int k = 0; k < 4; ++k) ExpectScattered(k, centres[k], 6);

    // Type 18: every shot scattered around the facing with spread 16, not around its own angle.
    SetUp();
    SeedRandomNumbers(kSeed);
    FirePlayerShot(18);
    SeedRandomNumbers(kSeed);
    for (int k = 0; k < 3; ++k) ExpectScattered(k, 90, 16);

    // Type 14: two random angles and the plain spawn point ahead.
    SetUp();
    SeedRandomNumbers(kSeed);
    FirePlayerShot(14);
    SeedRandomNumbers(kSeed);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(gGame.shots.moveAngle[k], 90 + 45 - NextRandomNumber() % 91);
        EXPECT_DOUBLE_EQ(gGame.shots.x[k], 500 + 24.0 * std::cos(Rad(90)));
        EXPECT_DOUBLE_EQ(gGame.shots.y[k], 300 + 24.0 * std::sin(Rad(90)));
    }

    // Type 4: the second shot flies backwards from behind the player.
    SetUp();
    SeedRandomNumbers(kSeed);
    FirePlayerShot(4);
    SeedRandomNumbers(kSeed);
    ExpectScattered(0, 90, 6);
    ExpectScattered(1, 270, 6);
    EXPECT_LT(gGame.shots.y[1], 300.0);
}

TEST_F(PlayerShotsTest, UndefinedTypesDoNothingAtAll) {
    for (int type : {0, 5, 10, 19, -1, 100}) {
        SetUp();
        SeedRandomNumbers(kSeed);
        FirePlayerShot(type);
        const int next = NextRandomNumber();
        SeedRandomNumbers(kSeed);
        EXPECT_EQ(next, NextRandomNumber()) << type;
        EXPECT_EQ(gGame.shots.count, 0) << type;
        EXPECT_EQ(gGame.effects.count, 0) << type;
        EXPECT_EQ(gGame.player.cooldown, 0) << type;
        EXPECT_EQ(ShotSoundPlays(), 0) << type;
    }
}

TEST_F(PlayerShotsTest, FullPoolStillSoundsFlashesAndCoolsDown) {
    for (int i = 0; i < kShotSlots; ++i) AddPlayerShot({1, 1, 500, 300, 1001, 10, 0.0, 0, 0, 0, 32, 4});
    ASSERT_EQ(gGame.shots.count, kShotSlots);
    FirePlayerShot(1);
    EXPECT_EQ(gGame.shots.count, kShotSlots);
    EXPECT_EQ(gGame.player.cooldown, 6);
    EXPECT_EQ(gGame.effects.count, 1);
    EXPECT_EQ(ShotSoundPlays(), 1);
}

TEST_F(PlayerShotsTest, ShotsLeaveOnlyWhenStrictlyOutsideTheView) {
    CameraX = 1000.9; // compared as 1000
    CameraY = 1000.9;
    struct {
        double x, y;
        bool stays;
    } const cases[] = {
        {1356, 1000, true},   {1356.5, 1000, false}, {644, 1000, true},
        {643.5, 1000, false}, {1000, 1276, true},    {1000, 1276.5, false},
        {1000, 724, true},    {1000, 723.5, false},  {1400, 1400, false}, // both tests hold: removed once
    };
    for (const auto& c : cases) {
        ResetGameState(2);
        AddPlayerShot({1, 1, 0, 0, 1001, 10, 0.0, 0, 0, 0, 32, 4}); // a resting shot, to place it exactly
        gGame.shots.x[0] = c.x;
        gGame.shots.y[0] = c.y;
        MovePlayerShots();
        EXPECT_EQ(gGame.shots.active[0] == 1, c.stays) << c.x << "," << c.y;
        EXPECT_EQ(gGame.shots.count, c.stays ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(PlayerShotsTest, ShotsFlyAlongTheirAngle) {
    AddPlayerShot({1, 1, 500, 300, 1001, 10, 10.0, 90, 90, 0, 32, 4});
    AddPlayerShot({1, 1, 500, 300, 1001, 10, 15.0, 180, 180, 0, 32, 4});
    MovePlayerShots();
    EXPECT_DOUBLE_EQ(gGame.shots.x[0], 500 + std::cos(Rad(90)) * 10.0);
    EXPECT_DOUBLE_EQ(gGame.shots.y[0], 300 + std::sin(Rad(90)) * 10.0);
    EXPECT_DOUBLE_EQ(gGame.shots.x[1], 500 + std::cos(Rad(180)) * 15.0);
    // A shot that flies off the view leaves; the one behind it stays.
    for (int i = 0; i < 25; ++i) MovePlayerShots();
    EXPECT_EQ(gGame.shots.active[1], 0);
    EXPECT_EQ(gGame.shots.active[0], 1);
    EXPECT_EQ(gGame.shots.count, 1);
    EXPECT_EQ(gGame.shots.highWater, 0);
}

// One frame of play: input after the world update, as the stage does it.
struct PlayStep {
    bool c, z;
    int gauge;    // after the input
    int cooldown; // after the input
    int shots;    // created by this input
};

TEST_F(PlayerShotsTest, HoldingCDrainsTheGaugeAndFiresWhileTheCooldownAllows) {
    // Tessaly: special 11 (two shots, cooldown 3), cost 10, refill 2; normal 1 (one shot, cooldown 6).
    gGame.player.gauge = 25;
    const PlayStep steps[] = {
        {true, false, 15, 3, 2},  // fires
        {true, false, 7, 2, 0},   // cooling down, still drains (15 + 2 refill - 10)
        {true, false, -1, 1, 0},  // drains below 0
        {true, false, -9, 0, 0},  // a gauge of 1 is drained before the test, so nothing fires
        {true, false, -7, 0, 0},  // below 1: no drain, no shot
        {true, true, -5, 6, 1},   // C cannot fire, so Z does
        {false, false, -3, 5, 0}, // released: refill only
    };
    int frame = 0;
    for (const PlayStep& s : steps) {
        ++frame;
        KeyHeld(kKeyC) = s.c ? 1 : 0;
        KeyHeld(kKeyZ) = s.z ? 1 : 0;
        const int before = gGame.shots.count;
        HandleStagePlayInput();
        EXPECT_EQ(gGame.player.gauge, s.gauge) << "frame " << frame;
        EXPECT_EQ(gGame.player.cooldown, s.cooldown) << "frame " << frame;
        EXPECT_EQ(gGame.shots.count - before, s.shots) << "frame " << frame;
        UpdateStageWorld();
    }
}

TEST_F(PlayerShotsTest, SpecialShotGoesFirstAndBlocksZ) {
    KeyHeld(kKeyC) = 1;
    KeyHeld(kKeyZ) = 1;
    HandleStagePlayInput();
    EXPECT_EQ(gGame.shots.count, 2); // type 11 only
    EXPECT_EQ(gGame.player.cooldown, 3);
    EXPECT_EQ(gGame.player.gauge, 990);
}

TEST_F(PlayerShotsTest, AimLockedVolleyUsesTheLockedFacing) {
    gGame.player.facing = 0;
    KeyHeld(kKeyX) = 1;
    KeyHeld(kKeyZ) = 1;
    KeyHeld(kKeyDown) = 1;
    HandleStagePlayInput(); // fires right, and asks to walk down
    UpdateStageWorld();
    EXPECT_EQ(gGame.player.facing, 0);
    EXPECT_EQ(gGame.shots.moveAngle[0], 0);
}

} // namespace
