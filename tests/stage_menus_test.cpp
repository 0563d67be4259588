// The menu stack and the stage's pause, change-order, end-game and continue menus, driven through the
// key table as the stage frame drives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/key_table.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_menus.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"

namespace {

class StageMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        std::memset(&gStageMenu, 0, sizeof gStageMenu);
        std::memset(KeyTable, 0, sizeof KeyTable);
        std::memset(&CharacterTable, 0, sizeof CharacterTable);
        for (int c = 1; c <= 8; ++c) CharacterTable.hitPoints[c] = 100;
        FillPartySlots(2);
        CurrentScene = kSceneStage;
        OpenPause();
    }

    // What the stage does on a SPACE edge in play.
    static void OpenPause() {
        gStage.pauseFlag = 1;
        MenuReset(gStageMenu, 1, 1, StageMenuRows(1), 1);
    }

    // One frame of the paused stage: the counts of the current level, then the keys held this frame.
    static void PauseFrame(std::initializer_list<int> held) {
        for (int key = 0; key <= kKeyRight; ++key) KeyHeld(key) = 0;
        for (int key : held) KeyHeld(key) = 1;
        const int level = gStageMenu.level;
        gStageMenu.rowCount[level] = StageMenuRows(gStageMenu.id[level]);
        gStageMenu.columnCount[level] = 1;
        HandlePauseMenuInput();
    }
    // A press: held for one frame, then released for one.
    static void Press(int key) {
        PauseFrame({key});
        PauseFrame({});
    }
    static int Id() { return gStageMenu.id[gStageMenu.level]; }
    static int Row() { return gStageMenu.row[gStageMenu.level]; }
};

TEST_F(StageMenusTest, StackNeverGrowsPastItsLevelsNorShrinksBelowZero) {
    MenuStack menu;
    std::memset(&menu, 0, sizeof menu);
    MenuReset(menu, 0, 1, 1, 1);
    for (int i = 1; i <= 20; ++i) MenuPush(menu, 100 + i, 3, 1);
    EXPECT_EQ(menu.level, 9);
    EXPECT_EQ(menu.id[9], 109) << "the pushes past the top level changed nothing";
    for (int i = 0; i < 20; ++i) MenuPop(menu);
    EXPECT_EQ(menu.level, 0);
    EXPECT_EQ(menu.id[0], 1);
    MenuReset(menu, 10, 5, 1, 1);
    MenuReset(menu, -1, 5, 1, 1);
    EXPECT_EQ(menu.level, 0);
}

TEST_F(StageMenusTest, CursorWrapsOnEdgesAndWaitsForARelease) {
    MenuStack menu;
    std::memset(&menu, 0, sizeof menu);
    MenuReset(menu, 0, 1, 3, 1);
    KeyHeld(kKeyDown) = 1;
    MenuMoveCursor(menu);
    MenuMoveCursor(menu); // still held: no new edge
    EXPECT_EQ(menu.row[0], 2);
    KeyHeld(kKeyDown) = 0;
    MenuMoveCursor(menu);
    EXPECT_EQ(KeyLatch(kKeyDown), 0);
    KeyHeld(kKeyDown) = 1;
    MenuMoveCursor(menu);
    KeyHeld(kKeyDown) = 0;
    MenuMoveCursor(menu);
    KeyHeld(kKeyDown) = 1;
    MenuMoveCursor(menu);
    EXPECT_EQ(menu.row[0], 1) << "past the row count the cursor wraps to 1";
    KeyHeld(kKeyDown) = 0;
    KeyHeld(kKeyUp) = 1;
    MenuMoveCursor(menu);
    EXPECT_EQ(menu.row[0], 3) << "above 1 it wraps to the row count";
    KeyHeld(kKeyLeft) = 1;
    KeyHeld(kKeyRight) = 1;
    MenuMoveCursor(menu);
    EXPECT_EQ(menu.column[0], 1) << "one column: left and right change nothing visible";
}

TEST_F(StageMenusTest, ChangeOrderPicksOnlyLivingUnpickedCharactersAndConfirmsTheNewOrder) {
    CharacterTable.hitPoints[4] = 0;
    Press(kKeyZ); // "CHAGE ORDER"
    ASSERT_EQ(Id(), 11);
    EXPECT_EQ(gStage.nextPick, 1);
    EXPECT_EQ(gStageMenu.level, 2);

    // Rows are characters: pick 6, then 4 (no hit points), 6 again (taken), then 2 and 8.
    for (int i = 0; i < 5; ++i) Press(kKeyDown);
    Press(kKeyZ);
    Press(kKeyUp);
    Press(kKeyUp);
    Press(kKeyZ);
    Press(kKeyDown);
    Press(kKeyDown);
    Press(kKeyZ);
    EXPECT_EQ(gStage.nextPick, 2);
    for (int i = 0; i < 4; ++i) Press(kKeyUp);
    Press(kKeyZ);
    for (int i = 0; i < 6; ++i) Press(kKeyDown);
    Press(kKeyZ);
    EXPECT_EQ(gStage.nextPick, 4);
    EXPECT_EQ(gStage.picks[1], 6);
    EXPECT_EQ(gStage.picks[2], 2);
    EXPECT_EQ(gStage.picks[3], 8);
    EXPECT_EQ(gGame.party.slot[1], 1) << "nothing changes before the confirmation";

    Press(kKeyZ); // "CHOICE OK!!", whatever row the hidden cursor is on
    EXPECT_EQ(gGame.party.slot[1], 6);
    EXPECT_EQ(gGame.party.slot[2], 2);
    EXPECT_EQ(gGame.party.slot[3], 8);
    EXPECT_EQ(gGame.party.current, 2) << "the slot number stays; its new character leads";
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(gStage.pauseFlag, 1);
}

TEST_F(StageMenusTest, XUndoesPicksThenLeavesAndSpaceDiscardsThem) {
    Press(kKeyZ);
    Press(kKeyZ); // pick 1
    Press(kKeyDown);
    Press(kKeyZ); // pick 2
    EXPECT_EQ(gStage.nextPick, 3);
    Press(kKeyX);
    EXPECT_EQ(gStage.nextPick, 2);
    EXPECT_EQ(gStage.picks[2], 0);
    EXPECT_EQ(gStage.picks[1], 1);
    Press(kKeyX);
    EXPECT_EQ(gStage.nextPick, 1);
    EXPECT_EQ(Id(), 11);
    Press(kKeyX);
    EXPECT_EQ(Id(), 1) << "without picks X goes back to the pause menu";
    EXPECT_EQ(gStage.pauseFlag, 1);

    Press(kKeyZ);
    Press(kKeyZ);
    Press(kKeySpace);
    EXPECT_EQ(gStage.pauseFlag, 0);
    EXPECT_EQ(gGame.party.slot[1], 1);
    EXPECT_EQ(KeyLatch(kKeySpace), 0) << "released in the frame after";
}

TEST_F(StageMenusTest, EndGameQuestion) {
    Press(kKeyDown);
    Press(kKeyZ);
    ASSERT_EQ(Id(), 21);
    EXPECT_EQ(Row(), 1);
    Press(kKeyDown);
    Press(kKeyZ); // "NO"
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(Row(), 2) << "the pause cursor stays on EXIT GAME";
    EXPECT_EQ(gStage.leaveFlag, 0);
    Press(kKeyZ);
    Press(kKeyX);
    EXPECT_EQ(Id(), 1) << "X backs out of the question";
    Press(kKeyZ);
    Press(kKeyZ); // "YES"
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(gStage.leaveFlag, 1);
}

TEST_F(StageMenusTest, XOnThePauseMenuResumesWithoutSettingItsLatch) {
    PauseFrame({kKeyX});
    EXPECT_EQ(gStage.pauseFlag, 0);
    EXPECT_EQ(KeyLatch(kKeyX), 0);
}

TEST_F(StageMenusTest, PushingAndMovingInOneFrameUsesTheNewLevelsRows) {
    gStageMenu.row[1] = 2;
    PauseFrame({kKeyZ, kKeyUp}); // "EXIT GAME", and UP in the same frame
    EXPECT_EQ(Id(), 21);
    EXPECT_EQ(Row(), 2) << "row 1 of the new level wrapped up to its row count 2";
}

// The continue menu opens with the Z and arrow latches set (the stage does this).
struct ContinueStep {
    bool z, down, up, x, space;
    int row;    // cursor row afterwards
    int leave;  // leave flag afterwards
    int latchZ; // Z latch afterwards
};

TEST_F(StageMenusTest, ContinueMenuLatches) {
    gStage.pauseFlag = 0;
    gStage.continueFlag = 1;
    MenuReset(gStageMenu, 1, 1, 2, 1);
    KeyLatch(kKeyZ) = 1;
    KeyLatch(kKeyDown) = KeyLatch(kKeyUp) = KeyLatch(kKeyLeft) = KeyLatch(kKeyRight) = 1;
    const ContinueStep steps[] = {
        {true, true, false, false, false, 1, 0, 1},  // held from before: nothing
        {false, false, false, true, true, 1, 0, 0},  // released; X and SPACE are not looked at
        {false, true, false, false, false, 2, 0, 0}, // DOWN edge
        {false, true, false, false, false, 2, 0, 0}, // still held
        {false, false, true, false, false, 1, 0, 0}, // UP edge
        {false, true, true, false, false, 2, 0, 0},  // DOWN edge; UP still held with its latch
        {false, false, false, false, false, 2, 0, 0},
        {false, true, false, false, false, 1, 0, 0}, // DOWN wraps to the first row
        {false, false, false, false, false, 1, 0, 0},
        {false, false, true, false, false, 2, 0, 0}, // UP wraps to the last row
        {true, false, false, false, false, 2, 1, 1}, // Z on "NO": to the title
    };
    int index = 0;
    for (const ContinueStep& s : steps) {
        KeyHeld(kKeyZ) = s.z;
        KeyHeld(kKeyDown) = s.down;
        KeyHeld(kKeyUp) = s.up;
        KeyHeld(kKeyX) = s.x;
        KeyHeld(kKeySpace) = s.space;
        HandleContinueMenuInput();
        SCOPED_TRACE(testing::Message() << "step " << index++);
        EXPECT_EQ(Row(), s.row);
        EXPECT_EQ(gStage.leaveFlag, s.leave);
        EXPECT_EQ(KeyLatch(kKeyZ), s.latchZ);
        EXPECT_EQ(KeyLatch(kKeyX), 0);
        EXPECT_EQ(KeyLatch(kKeySpace), 0);
    }
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(KeyLatch(kKeyLeft), 1) << "LEFT and RIGHT are not looked at";
    EXPECT_EQ(gStage.continueFlag, 1);
}

// The menus as the kit draws them over the frame, headless with the stand-in pictures and fonts.
class StageMenusDrawingTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        std::memset(&gGame, 0, sizeof gGame);
        std::memset(&gStage, 0, sizeof gStage);
        for (int c = 1; c <= 8; ++c) CharacterTable.hitPoints[c] = 100;
        FillPartySlots(1);
        WorldMode = 0;
    }

    static std::vector<std::uint32_t> Capture() {
        int w = 0;
        int h = 0;
        return KitTestCaptureImage(FrameTarget, &w, &h);
    }

    // The menus, then (on a cleared target) one plain picture: a blend mode left behind by the menus
    // would show in that picture.
    static std::vector<std::uint32_t> MenusThenPicture(std::vector<std::uint32_t>* menus) {
        SelectDrawTarget(FrameTarget);
        ClearDrawTarget();
        DrawStageMenus();
        *menus = Capture();
        ClearDrawTarget();
        DrawImage(100, 100, ImageTable[3001], 1);
        return Capture();
    }
};

TEST_F(StageMenusDrawingTest, EveryMenuDrawsInItsBoxAndLeavesNoBlendBehind) {
    SelectDrawTarget(FrameTarget);
    ClearDrawTarget();
    DrawImage(100, 100, ImageTable[3001], 1);
    const std::vector<std::uint32_t> plain = Capture();
    ASSERT_GT(CountNonBlackPixels(plain), 0);

    struct {
        int pause, cont, id;
        int x0, y0, x1, y1; // the box the menu lies in
    } const cases[] = {
        {1, 0, 1, 160, 176, 480, 272},
        {1, 0, 21, 160, 176, 480, 272},
        {1, 0, 11, 96, 96, 544, 416},
        {0, 1, 1, 160, 176, 480, 272},
    };
    for (const auto& c : cases) {
        gStage.pauseFlag = c.pause;
        gStage.continueFlag = c.cont;
        MenuReset(gStageMenu, 1, 1, 2, 1);
        if (c.id != 1) MenuPush(gStageMenu, c.id, StageMenuRows(c.id), 1);
        gStage.nextPick = 1;
        std::vector<std::uint32_t> menus;
        const std::vector<std::uint32_t> after = MenusThenPicture(&menus);
        SCOPED_TRACE(testing::Message() << "menu " << c.id << (c.cont ? " (continue)" : ""));
        EXPECT_GT(CountNonBlackPixelsIn(menus, c.x0, c.y0, c.x1, c.y1), 0);
        EXPECT_TRUE(after == plain) << "the blend mode is back to none after the menus";
    }
    gStage.pauseFlag = 0;
    gStage.continueFlag = 0;
    std::vector<std::uint32_t> menus;
    MenusThenPicture(&menus);
    EXPECT_EQ(CountNonBlackPixels(menus), 0) << "no menu open, nothing drawn";
}

TEST_F(StageMenusDrawingTest, ChangeOrderCrossesOutCharactersWithoutHitPoints) {
    gStage.pauseFlag = 1;
    MenuReset(gStageMenu, 1, 1, 2, 1);
    MenuPush(gStageMenu, 11, StageMenuRows(11), 1);
    gStage.nextPick = 1;
    std::vector<std::uint32_t> alive;
    MenusThenPicture(&alive);
    CharacterTable.hitPoints[4] = 0;
    std::vector<std::uint32_t> fallen;
    MenusThenPicture(&fallen);
    // Character 4's icon lies at (352, 192); nothing else changes.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inIcon = x >= 352 && x < 384 && y >= 192 && y < 224;
            if (!inIcon && alive[y * 640 + x] != fallen[y * 640 + x]) {
                ADD_FAILURE() << "changed outside the icon at " << x << ", " << y;
                return;
            }
        }
    }
    EXPECT_FALSE(alive == fallen);
}

} // namespace
