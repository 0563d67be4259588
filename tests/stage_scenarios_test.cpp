// Whole stages played headless through the game's own frames: won by shooting down the goal, and lost
// with every character down, answered with the continue menu.
#include <gtest/gtest.h>

#include <vector>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_menus.h"
#include "game/stage_scene.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"

namespace {

class StageScenarioTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        ResetToNewGameInStageScene();
        gGame.player.score = 0;
        gStage.difficulty = 1;
        gStage.stage = 2; // no opening story
        EnterStage();
    }

    // Runs stage frames until the condition holds, the stage is left or the limit is reached; returns
    // the frames run.
    template <typename Done> static int RunUntil(Done done, int limit) {
        int run = 0;
        while (run < limit && !done() && gStage.leaveFlag == 0) {
            ++run;
            if (RunStageFrame() != 0) break;
        }
        return run;
    }

    static int FindType(int type) {
        for (int i = 0; i <= gGame.enemies.highWater; ++i) {
            if (gGame.enemies.active[i] == 1 && gGame.enemies.type[i] == type) return i;
        }
        return -1;
    }
};

TEST_F(StageScenarioTest, ShootingDownTheGoalClearsTheStage) {
    const int goal = FindType(105);
    ASSERT_GE(goal, 0);
    // The player alone with the goal: below it, facing up at it, and Z held.
    for (int i = 0; i <= gGame.enemies.highWater; ++i) {
        if (i != goal && gGame.enemies.active[i] == 1) RemoveFromPool(kEnemyPoolNo, i);
    }
    gGame.player.x = gGame.enemies.x[goal];
    gGame.player.y = gGame.enemies.y[goal] + 80.0;
    CameraX = gGame.player.x;
    CameraY = gGame.player.y;
    gGame.player.facing = 270;
    KitTestSetKey(kTestKeyZ, true);

    const int run = RunUntil([] { return gStage.stageClearCounter != 0; }, 5000);
    // Set to 1 by the kill, the clear's first step ran at the end of the same frame.
    ASSERT_EQ(gStage.stageClearCounter, 2) << "the goal still stands after " << run << " frames";
    EXPECT_EQ(gGame.enemies.active[goal], 0);
    EXPECT_GE(gGame.player.score, 1000) << "the goal scores when it is shot down";
    const int clock = gStage.frameCounter;

    // The clock stands, and the stage is left for the next one.
    EXPECT_EQ(gGame.enemies.count, 0) << "every enemy falls when the clear begins";
    EXPECT_EQ(gGame.enemyBullets.count, 0);
    const int more = RunUntil([] { return false; }, 1000);
    EXPECT_EQ(more, 238);
    EXPECT_EQ(gStage.frameCounter, clock);
    EXPECT_EQ(gStage.leaveFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneNextStage);
    KitTestReleaseAllKeys();

    // The scene loop takes the game on to stage 3.
    EndAfterFrames(3);
    RunSceneLoop();
    EXPECT_EQ(gStage.stage, 3);
    EXPECT_EQ(gStage.stageClearCounter, 0);
    EXPECT_GE(FindType(105), 0) << "stage 3 is set up with its own goal";
    // The kit now reports its window closed for good: start afresh for the tests that follow.
    StopGameHeadless();
    ASSERT_TRUE(StartGameHeadless());
}

TEST_F(StageScenarioTest, LosingEveryCharacterOffersTheContinueAndYesRestarts) {
    // Five characters fell earlier; the three of the order fall to bullets now.
    for (int id = 4; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;
    for (int id = 1; id <= 3; ++id) CharacterTable.hitPoints[id] = 10;
    gGame.player.score = 4321;
    gStage.savedScore = 1200;
    std::vector<int> leaders;
    for (int frame = 0; frame < 400 && gStage.continueFlag == 0; ++frame) {
        const int c = CurrentCharacter();
        if (leaders.empty() || leaders.back() != c) leaders.push_back(c);
        if (c >= 1 && c <= 8 && CharacterTable.hitPoints[c] > 0)
            AddEnemyBullet({15, 1012, 0, 0.0, gGame.player.x, gGame.player.y, 3.0, 3.0, 32.0, 32.0});
        RunStageFrame();
    }
    ASSERT_EQ(gStage.continueFlag, 1);
    EXPECT_EQ(leaders, (std::vector<int>{1, 2, 3})) << "the lead passed along the order";
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(CharacterTable.hitPoints[id], 0);
    EXPECT_EQ(gGame.party.slot[1], 1) << "nobody alive: the order stays";
    EXPECT_EQ(gStageMenu.level, 1);
    EXPECT_EQ(gStageMenu.row[1], 1);

    // The world stands while the menu is open.
    const int clock = gStage.frameCounter;
    RunStageFrame();
    EXPECT_EQ(gStage.frameCounter, clock);

    // Z pressed down to "NO" and back up to "YES"; then Z.
    const int steps[][2] = {
        {kTestKeyDown, 1}, {kTestKeyDown, 0}, {kTestKeyUp, 1}, {kTestKeyUp, 0}, {kTestKeyZ, 1}};
    for (const auto& step : steps) {
        KitTestSetKey(step[0], step[1] != 0);
        RunStageFrame();
    }
    KitTestReleaseAllKeys();
    EXPECT_EQ(gStage.continueFlag, 0);
    EXPECT_EQ(gStage.leaveFlag, 0);
    EXPECT_EQ(CurrentScene, kSceneStage);
    EXPECT_EQ(gStage.frameCounter, 0) << "a fresh three minutes";
    EXPECT_EQ(gGame.player.score, 1200) << "the score the stage began with";
    EXPECT_EQ(gGame.player.gauge, 1000);
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(CharacterTable.hitPoints[id], 100);
    EXPECT_EQ(gGame.party.slot[1], 1);
    EXPECT_EQ(gGame.party.current, 1);
    EXPECT_GE(FindType(105), 0) << "the stage is set up again";

    // Play goes on.
    RunStageFrame();
    EXPECT_EQ(gStage.frameCounter, 1);
}

TEST_F(StageScenarioTest, NoToTheContinueGoesBackToTheTitle) {
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;
    // Z held while the last character falls: the menu opens with its latch set, so it waits for a
    // release.
    KitTestSetKey(kTestKeyZ, true);
    RunUntil([] { return gStage.continueFlag != 0; }, 100);
    ASSERT_EQ(gStage.continueFlag, 1);
    RunStageFrame();
    EXPECT_EQ(gStage.leaveFlag, 0);
    EXPECT_EQ(gStage.continueFlag, 1);
    KitTestSetKey(kTestKeyZ, false);
    KitTestSetKey(kTestKeyDown, true);
    RunStageFrame();
    KitTestSetKey(kTestKeyDown, false);
    KitTestSetKey(kTestKeyZ, true);
    RunStageFrame();
    KitTestReleaseAllKeys();
    EXPECT_EQ(gStage.leaveFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneTitle);
}

} // namespace
