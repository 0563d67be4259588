/*
 * Checks that the game starts on the title and how RunGame and RunSceneLoop end, run headless
 * through the kit's test hooks. StartGameHeadless must leave a frame target, filled image and
 * sound tables and the key settings, but no music yet. RunGame must return -1 when the kit cannot
 * start and 0 when the window closes or Escape leaves the title. The presented-frame count shows
 * how many frames each scene drew. The game's globals are shared, so each test prepares or starts
 * the game first and cleans up after.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "game/image_table.h"
#include "game/key_table.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/media/kit_test.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(StartUp, LeavesANewGameOnTheTitle) {
    ASSERT_TRUE(StartGameHeadless());
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_GT(FrameTarget, 0);
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_GT(ImageTable[2], 0);
    EXPECT_GT(SoundTable[21], 0);
    EXPECT_EQ(ButtonSetting(5), 8);
    EXPECT_EQ(gMusic.track, 0); // the title starts the music, not the start-up
    StopGameHeadless();
}

TEST(RunGame, MinusOneWhenTheKitCannotStart) {
    ASSERT_TRUE(PrepareGameHeadless());
    KitTestUseHeadless(false);
    // With headless mode off, a video driver name that does not exist makes the kit's start fail;
    // the old value is kept so it can be put back at the end.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-display-driver", 1);
    // Scene 0 is set so the check below can show that no scene was entered after the failed start.
    CurrentScene = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProgramEntry(nullptr, nullptr, nullptr, 0), -1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message; // one clear line
    // Nothing after the failed start ran.
    EXPECT_EQ(CurrentScene, 0);
    // Image 8001 and the frame target still being 0 show that neither loading nor the frame
    // target's creation ran.
    EXPECT_EQ(ImageTable[8001], 0);
    EXPECT_EQ(FrameTarget, 0);
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    KitTestUseHeadless(true);
    ReturnToStartDirectory();
}

TEST(RunGame, ZeroWhenTheWindowCloses) {
    ASSERT_TRUE(PrepareGameHeadless());
    // The pump reports the window closed after 20 frames, so RunGame stops on the title having
    // presented exactly 20.
    KitTestEndPumpAfter(20);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(KitTestPresentedFrames(), 20);
    EXPECT_EQ(CurrentScene, kSceneTitle);
    ReturnToStartDirectory();
}

TEST(RunGame, EscapeOnTheTitleEndsTheProgramWithZero) {
    ASSERT_TRUE(PrepareGameHeadless());
    KitTestEndPumpAfter(600); // a safety net: the test fails rather than hangs
    // Escape is held from frame 3 on; the title answers it with the end scene well before the
    // 600-frame limit.
    ScriptKey(kTestKeyEsc, 3, 1000);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(CurrentScene, kSceneEnd);
    EXPECT_LT(KitTestPresentedFrames(), 600);
    EXPECT_EQ(QuitFlag, 0);
    ReturnToStartDirectory();
}

class SceneLoop : public ::testing::Test {
  protected:
    // Each test gets a freshly started game and stops it afterwards, so frame counts begin at 0.
    void SetUp() override { ASSERT_TRUE(StartGameHeadless()); }
    void TearDown() override { StopGameHeadless(); }
};

TEST_F(SceneLoop, NextStageStepsTheStageNumberAndRunsTheStage) {
    gStage.stage = 1;
    gStage.difficulty = 1;
    CurrentScene = kSceneNextStage;
    // All 10 frames are spent in the stage that the next-stage scene stepped into; track 6 shows
    // that stage 2's own start ran.
    EndAfterFrames(10);
    RunSceneLoop();
    EXPECT_EQ(gStage.stage, 2);
    EXPECT_EQ(CurrentScene, kSceneStage); // a closed window leaves the scene number alone
    EXPECT_EQ(KitTestPresentedFrames(), 10);
    EXPECT_EQ(gMusic.track, 6); // the stage itself ran: stage 2 plays track 6
}

TEST_F(SceneLoop, EndSceneAndQuitFlagLeaveWithoutAFrame) {
    CurrentScene = kSceneEnd;
    EndAfterFrames(50);
    RunSceneLoop();
    EXPECT_EQ(KitTestPresentedFrames(), 0);

    // With QuitFlag set, the loop returns before drawing even a playable scene and keeps its scene
    // number.
    CurrentScene = kSceneStage;
    QuitFlag = 1;
    RunSceneLoop();
    EXPECT_EQ(KitTestPresentedFrames(), 0);
    EXPECT_EQ(CurrentScene, kSceneStage);
}

TEST_F(SceneLoop, AnUnknownSceneOnlyPumpsUntilTheWindowCloses) {
    // Scene 5 has no handler of its own here: the pushed SDL_QUIT is the only way out, and no
    // frame is drawn while waiting for it.
    CurrentScene = 5;
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    RunSceneLoop();
    EXPECT_EQ(KitTestPresentedFrames(), 0);
    EXPECT_EQ(CurrentScene, 5);
}

} // namespace
