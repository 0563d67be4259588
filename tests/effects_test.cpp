// Effects: what each kind creates, how effects age and leave the pool, and what the layers draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/effects.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/scene_loop.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"

namespace {

class EffectsTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        // Each test starts from a fresh state with ageing enabled. Facing 0 fixes the angle a
        // muzzle flash copies when it is created.
        ResetGameState(2);
        gStage.freezeFlag = 0;
        gGame.player.facing = 0;
    }
};

struct KindCase {
    int kind;
    int imageBase, layer, size, animated, frames, ticks, blendMode, blendValue;
    int updatesToLive; // updates after which the effect has left the pool
};

// An animated kind lives one update less than frames times ticks: kind 0 has 7 x 3 = 21 and leaves
// after 20, kind 1 has 4 x 3 = 12 and leaves after 11. Still kinds leave after 2 updates.
const KindCase kKindCases[] = {
    {0, 1101, 2, 96, 1, 7, 3, 2, 192, 20},  {1, 1131, 2, 64, 1, 4, 3, 0, 255, 11},
    {2, 1141, 2, 128, 1, 6, 3, 0, 255, 17}, {10, 3003, 1, 64, 0, 0, 2, 2, 128, 2},
    {11, 1004, 2, 32, 0, 0, 2, 2, 256, 2},
};

TEST_F(EffectsTest, KindsWithoutAPictureCreateNothing) {
    // The kinds between and beyond the listed ones must leave the pool untouched, including slot
    // 0.
    for (int kind : {3, 4, 5, 6, 7, 8, 9, -1, 12, 1000}) {
        SpawnEffectKind(kind, 400.0f, 300.0f);
        EXPECT_EQ(gGame.effects.count, 0) << "kind " << kind;
        EXPECT_EQ(gGame.effects.active[0], 0) << "kind " << kind;
    }
}

TEST_F(EffectsTest, EachKindCreatesItsEffectAndLivesItsTime) {
    for (const KindCase& c : kKindCases) {
        // SetUp is called again for each row so every kind starts in slot 0 of an empty pool.
        SetUp();
        SpawnEffectKind(c.kind, 400.0f, 300.0f);
        const EffectPool& e = gGame.effects;
        ASSERT_EQ(e.count, 1) << "kind " << c.kind;
        EXPECT_EQ(e.imageBase[0], c.imageBase) << "kind " << c.kind;
        EXPECT_EQ(e.layer[0], c.layer) << "kind " << c.kind;
        EXPECT_EQ(e.drawSize[0], c.size) << "kind " << c.kind;
        EXPECT_EQ(e.halfDrawSize[0], c.size / 2) << "kind " << c.kind;
        EXPECT_EQ(e.halfSize[0], c.size / 2) << "kind " << c.kind;
        EXPECT_EQ(e.animated[0], c.animated) << "kind " << c.kind;
        EXPECT_EQ(e.frames[0], c.frames) << "kind " << c.kind;
        EXPECT_EQ(e.ticksPerImage[0], c.ticks) << "kind " << c.kind;
        EXPECT_EQ(e.blendMode[0], c.blendMode) << "kind " << c.kind;
        EXPECT_EQ(e.blendValue[0], c.blendValue) << "kind " << c.kind;
        EXPECT_DOUBLE_EQ(e.speed[0], 0.0) << "kind " << c.kind;
        EXPECT_DOUBLE_EQ(e.scale[0], 1.0) << "kind " << c.kind << ": the pictures are as wide as the kind";
        // This loop runs updatesToLive - 1 updates, so the effect must still be active. The single
        // update after it must remove the effect.
        for (int u = 1; u < c.updatesToLive; ++u) UpdateEffects();
        EXPECT_EQ(e.active[0], 1) << "kind " << c.kind << " left too early";
        UpdateEffects();
        EXPECT_EQ(e.active[0], 0) << "kind " << c.kind << " stayed too long";
        EXPECT_EQ(e.count, 0) << "kind " << c.kind;
        // highWater returns to 0 once the pool is empty.
        EXPECT_EQ(e.highWater, 0) << "kind " << c.kind;
    }
}

TEST_F(EffectsTest, AnimatedPicturesAdvanceEveryThreeUpdatesAndStandStill) {
    SpawnEffectKind(0, 400.0f, 300.0f);
    std::vector<int> shown;
    int angle = -1;
    while (gGame.effects.active[0] == 1) {
        // EffectImage also writes the slot's rotation through the pointer, which is 0 for kind 0.
        shown.push_back(EffectImage(0, &angle));
        EXPECT_EQ(angle, 0);
        UpdateEffects();
    }
    // Every picture three times, except the last, which is shown twice.
    const std::vector<int> expected = {1101, 1101, 1101, 1102, 1102, 1102, 1103, 1103, 1103, 1104,
                                       1104, 1104, 1105, 1105, 1105, 1106, 1106, 1106, 1107, 1107};
    EXPECT_EQ(shown, expected);
    // After the effect leaves its slot, EffectImage returns 0 for it.
    EXPECT_EQ(EffectImage(0, &angle), 0);
}

TEST_F(EffectsTest, PositionIsTruncatedToWholePixels) {
    SpawnEffectKind(0, 100.7f, 50.2f);
    // Truncation goes toward zero: -3.7 gives -3 and -0.5 gives 0, not -1.
    SpawnEffectKind(1, -3.7f, -0.5f);
    EXPECT_DOUBLE_EQ(gGame.effects.x[0], 100.0);
    EXPECT_DOUBLE_EQ(gGame.effects.y[0], 50.0);
    EXPECT_DOUBLE_EQ(gGame.effects.x[1], -3.0);
    EXPECT_DOUBLE_EQ(gGame.effects.y[1], 0.0);
}

TEST_F(EffectsTest, PositionsBeyondWholePixelsCreateNothing) {
    SpawnEffectKind(0, NAN, 10.0f);
    SpawnEffectKind(0, 10.0f, INFINITY);
    // 3.0e9 is larger than the largest 32-bit signed integer, so, like NaN and infinity, it cannot
    // be truncated to a pixel and nothing is created.
    SpawnEffectKind(0, 3.0e9f, 10.0f);
    EXPECT_EQ(gGame.effects.count, 0);
}

TEST_F(EffectsTest, MuzzleFlashKeepsTheFacingItWasMadeWith) {
    gGame.player.facing = 135;
    SpawnEffectKind(11, 10.0f, 10.0f);
    // The facing change after creation must not reach the flash, whose angle was copied at spawn.
    gGame.player.facing = 270;
    UpdateEffects();
    int angle = 0;
    EXPECT_EQ(EffectImage(0, &angle), 1004);
    EXPECT_EQ(angle, 135);
    SpawnEffectKind(10, 10.0f, 10.0f); // the glow is not turned
    EXPECT_EQ(gGame.effects.rotation[1], 0);
}

TEST_F(EffectsTest, FreezeFlagStopsAgeing) {
    SpawnEffectKind(11, 10.0f, 10.0f);
    gStage.freezeFlag = 1;
    for (int i = 0; i < 10; ++i) UpdateEffects();
    EXPECT_EQ(gGame.effects.active[0], 1);
    // Kind 11 would have left after 2 updates. Ten frozen updates leave its life counter at 0.
    // freezeFlag is reset afterwards, which SetUp also does.
    EXPECT_EQ(gGame.effects.lifeCounter[0], 0);
    gStage.freezeFlag = 0;
}

TEST_F(EffectsTest, FullPoolCreatesNothing) {
    for (int i = 0; i < kEffectSlots; ++i) SpawnEffectKind(11, 10.0f, 10.0f);
    ASSERT_EQ(gGame.effects.count, kEffectSlots);
    // With every slot taken, the new effect is dropped rather than replacing one. Every slot still
    // shows the muzzle flash's image 1004.
    SpawnEffectKind(0, 20.0f, 20.0f);
    EXPECT_EQ(gGame.effects.count, kEffectSlots);
    for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(gGame.effects.imageBase[i], 1004);
}

TEST_F(EffectsTest, RemovalInTheMiddleKeepsTheOthers) {
    SpawnEffectKind(11, 10.0f, 10.0f); // slot 0: gone after 2 updates
    SpawnEffectKind(0, 10.0f, 10.0f);  // slot 1: 20 updates
    SpawnEffectKind(11, 10.0f, 10.0f); // slot 2
    UpdateEffects();
    SpawnEffectKind(11, 10.0f, 10.0f); // slot 3, one update younger
    UpdateEffects();
    EXPECT_EQ(gGame.effects.active[0], 0);
    EXPECT_EQ(gGame.effects.active[1], 1);
    EXPECT_EQ(gGame.effects.active[2], 0);
    EXPECT_EQ(gGame.effects.active[3], 1);
    EXPECT_EQ(gGame.effects.count, 2);
    EXPECT_EQ(gGame.effects.highWater, 3);
    // Slot 3 reaches its second update and leaves. highWater then falls from 3 straight to 1, the
    // highest slot still active, skipping the empty slot 2.
    UpdateEffects();
    EXPECT_EQ(gGame.effects.count, 1);
    EXPECT_EQ(gGame.effects.highWater, 1);
}

int LitPixels(const std::vector<std::uint32_t>& pixels) {
    int lit = 0;
    // The lowest byte of each pixel is ignored: a pixel is lit only when one of its upper three
    // bytes is non-zero.
    for (std::uint32_t p : pixels)
        if ((p & 0xFFFFFF00u) != 0) ++lit;
    return lit;
}

// Draws one layer into a cleared frame target and counts the lit pixels.
int LitPixelsOfLayer(int layer) {
    BeginFrame();
    // WorldMode is 1 only for this draw and is reset before capturing, so later drawing is not
    // affected.
    WorldMode = 1;
    DrawEffectsLayer(layer);
    WorldMode = 0;
    int w = 0, h = 0;
    return LitPixels(KitTestCaptureImage(FrameTarget, &w, &h));
}

TEST_F(EffectsTest, EachLayerDrawsOnlyItsOwnEffects) {
    CameraX = 1000;
    CameraY = 1000;
    SpawnEffectKind(1, 1000.0f, 1000.0f); // layer 2, unblended, at the screen's centre
    // The layer-2 effect leaves layer 1's frame unlit, and drawing layer 2 lights pixels. This
    // shows each layer skips other layers' effects.
    EXPECT_EQ(LitPixelsOfLayer(1), 0);
    EXPECT_GT(LitPixelsOfLayer(2), 0);
}

} // namespace
