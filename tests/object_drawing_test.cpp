// Drawing of shots, enemies, bullets and items: the walking rows and frames, and where each object's
// picture lands, compared pixel for pixel with the same picture drawn directly by the kit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/object_drawing.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_game_test.h"

namespace {

// Checks how WalkingImage picks a frame offset and mirror flag from the move angle and timer. It
// then draws enemies, bullets, shots and items into the frame target with world mode on, and
// compares the capture pixel by pixel with a direct kit draw at the expected screen spot with
// world mode off. The fixture zeroes all game state and places the camera so that world (1000,
// 500) is screen (320, 240), a shift of (680, 260). ExpectSame also requires the expected picture
// to show something, so two blank frames cannot pass as equal.
struct WalkCase {
    int angle, timer;
    int offset; // from the base image
    int mirror;
};

TEST(WalkingImageTest, RowFrameAndMirrorFollowTheMoveAngleAndTimer) {
    // Rows by angle: 315 to 44 gives +5 mirrored, 45 to 134 gives +0, 135 to 224 gives +5
    // unmirrored, and 225 to 314 gives +10. The timer adds (timer / 10) % 4, so 39 gives 3 and 40
    // wraps to 0; for example, 270 with 35 gives 10 + 3 = 13.
    const WalkCase cases[] = {
        {0, 0, 5, 1},    {44, 0, 5, 1},   {45, 0, 0, 0},   {134, 0, 0, 0},   {135, 0, 5, 0}, {224, 0, 5, 0},
        {225, 0, 10, 0}, {314, 0, 10, 0}, {315, 0, 5, 1},  {359, 0, 5, 1},   {90, 9, 0, 0},  {90, 10, 1, 0},
        {90, 39, 3, 0},  {90, 40, 0, 0},  {180, 25, 7, 0}, {270, 35, 13, 0}, {0, 15, 6, 1},
    };
    for (const WalkCase& c : cases) {
        // Starting at -1 shows that WalkingImage really wrote the flag.
        int mirror = -1;
        EXPECT_EQ(WalkingImage(2041, c.angle, c.timer, &mirror), 2041 + c.offset)
            << "angle " << c.angle << " timer " << c.timer;
        EXPECT_EQ(mirror, c.mirror) << "angle " << c.angle;
    }
    int mirror = -1;
    EXPECT_EQ(WalkingImage(2041, 405, 0, &mirror), 0) << "an angle that names no row draws nothing";
    EXPECT_EQ(WalkingImage(0, 90, 10, &mirror), 0) << "a hidden enemy stays hidden";
}

class ObjectDrawingTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        CameraX = 1000.0;
        CameraY = 500.0; // world (1000, 500) is screen (320, 240)
    }

    // World mode is on only while the routine draws and is put back to 0, so a later direct draw
    // uses plain screen coordinates.
    static std::vector<std::uint32_t> Draw(const std::function<void()>& draw, int worldMode) {
        SelectDrawTarget(FrameTarget);
        ClearDrawTarget();
        WorldMode = worldMode;
        draw();
        WorldMode = 0;
        int w = 0;
        int h = 0;
        return KitTestCaptureImage(FrameTarget, &w, &h);
    }

    // The routine's picture must be exactly what the kit draws for the expected placement.
    static void ExpectSame(const std::function<void()>& routine, const std::function<void()>& expected) {
        const std::vector<std::uint32_t> got = Draw(routine, 1);
        const std::vector<std::uint32_t> want = Draw(expected, 0);
        ASSERT_FALSE(want.empty());
        EXPECT_GT(CountNonBlackPixels(want), 0) << "the expected picture shows something";
        // Compares every captured pixel of the two frames.
        EXPECT_TRUE(got == want);
    }

    // Maps a game image number to the kit handle loaded for it.
    static int Handle(int n) { return ImageTable[n]; }
};

TEST_F(ObjectDrawingTest, StaticEnemyIsCentredOnItsPosition) {
    // A 128 x 128 picture centred at (1000, 500) has its top-left at (936, 436), which is screen
    // (256, 176).
    AddEnemy({101, 400, 1000, 3001, 1, 1, 1, 0, 128, 128, 0, 0, 0.0, 1000.0, 500.0, 64.0, 64.0, 0.0, 0.0});
    ExpectSame(DrawEnemies, [] { DrawImage(256, 176, Handle(3001), 1); });
}

TEST_F(ObjectDrawingTest, WalkingMinionStandsSixteenPixelsAboveItsBox) {
    AddEnemy({1, 5, 30, 2041, 0, 0, 3, 0, 32, 48, 1, 0, 1.0, 1000.0, 500.0, 8.0, 8.0, 0.0, 0.0});
    gGame.enemies.moveAngle[0] = 90;
    gGame.enemies.animationTimer[0] = 12;
    // Its 32 x 48 picture centred at (1000, 484): top-left (984, 460), screen (304, 200).
    ExpectSame(DrawEnemies, [] { DrawImage(304, 200, Handle(2042), 1); });
    // At angle 0 with timer 12 the offset is 5 + 1 = 6, giving 2047 mirrored, drawn through the
    // rotated call at its centre, screen (320, 224).
    gGame.enemies.moveAngle[0] = 0;
    ExpectSame(DrawEnemies, [] { DrawImageRotated(320, 224, 1.0, 0.0, Handle(2047), 1, 1); });
}

TEST_F(ObjectDrawingTest, HiddenGuardDrawsNothing) {
    AddEnemy({102, 10200, 1000, 3002, 0, 1, 1, 0, 32, 48, 0, 0, 0.0, 1000.0, 500.0, 16.0, 24.0, 0.0, 0.0});
    // With a base image of 0, WalkingImage returns 0, so nothing is drawn.
    gGame.enemies.image[0] = 0;
    EXPECT_EQ(CountNonBlackPixels(Draw(DrawEnemies, 1)), 0);
}

TEST_F(ObjectDrawingTest, BulletsAreCentredAndShotsTurnByTheirDrawAngle) {
    // A 32 x 32 bullet centred at (1000, 500) has its top-left at screen (304, 224).
    AddEnemyBullet({10, 1011, 37, 1.0, 1000.0, 500.0, 3.0, 3.0, 32.0, 32.0});
    ExpectSame(DrawEnemyBullets, [] { DrawImage(304, 224, Handle(1011), 1); });

    AddPlayerShot({1, 1, 1000.0, 500.0, 1001, 10, 0.0, 90, 90, 0, 32, 4});
    // The shot is drawn at its centre, turned by its draw angle of 90 degrees given in radians.
    ExpectSame(DrawPlayerShots,
               [] { DrawImageRotated(320, 240, 1.0, 90 * 3.1415 / 180, Handle(1001), 1, 0); });
}

TEST_F(ObjectDrawingTest, SlotsAboveTheHighWaterIndexAreNeverDrawn) {
    AddEnemyBullet({10, 1011, 0, 1.0, 1000.0, 500.0, 3.0, 3.0, 32.0, 32.0});
    AddEnemyBullet({10, 1011, 0, 1.0, 1100.0, 500.0, 3.0, 3.0, 32.0, 32.0});
    // Removing slot 1 takes it out of the pool's count. Reviving only its active flag proves that
    // drawing is bounded by the pool's high-water index, not by the flag.
    RemoveFromPool(kEnemyBulletPoolNo, 1);
    gGame.enemyBullets.active[1] = 1; // an old record left in a slot the pool no longer counts
    ExpectSame(DrawEnemyBullets, [] { DrawImage(304, 224, Handle(1011), 1); });
}

TEST_F(ObjectDrawingTest, ItemsAreDrawnByKindAroundTheirCentre) {
    ItemPool& it = gGame.items;
    it.active[0] = 1;
    it.kind[0] = 2;
    it.x[0] = 1000.0;
    it.y[0] = 500.0;
    it.width[0] = 32;
    it.height[0] = 31;
    it.count = 1;
    // For a 32 x 31 item, the integer half height of 15 puts the top-left at (984, 485), which is
    // screen (304, 225).
    ExpectSame(DrawItems, [] { DrawImage(304, 225, Handle(47), 1); });
}

} // namespace
