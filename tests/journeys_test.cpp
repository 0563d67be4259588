// Whole journeys through the scene loop, headless: the last stage cleared through the ending and the
// staff roll back to the title, and a new game from the title after a game lost on a later stage.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/collisions.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_menus.h"
#include "game/stage_scene.h"
#include "game/story_text.h"
#include "game/title.h"
#include "platform/media/kit_test.h"
#include "tests/support/game_fixture.h"
#include "tests/support/world_setup.h"

namespace {

// A scene loop that stops presenting frames (a scene number nothing handles) would pump for ever:
// after a generous wait the window is closed, so the test fails instead of hanging.
class CloseWindowIfStuck {
  public:
    CloseWindowIfStuck()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; })) {
                  SDL_Event quit;
                  SDL_zero(quit);
                  quit.type = SDL_QUIT;
                  SDL_PushEvent(&quit);
              }
          }) {}
    ~CloseWindowIfStuck() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

int FindType(int type) {
    for (int i = 0; i <= gGame.enemies.highWater; ++i) {
        if (gGame.enemies.active[i] == 1 && gGame.enemies.type[i] == type) return i;
    }
    return -1;
}

// Tracks loaded, in order, by file name.
std::vector<std::string> TracksLoaded() {
    std::vector<std::string> tracks;
    for (const std::string& line : KitTestSoundLog()) {
        if (line.compare(0, 12, "load Data03/") == 0) tracks.push_back(line.substr(12, line.rfind(' ') - 12));
    }
    return tracks;
}

class JourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameHeadless());
        ResetToNewGameInStageScene();
        gStage.difficulty = 1;
    }
    void TearDown() override {
        ClearInputScript();
        StopGameHeadless();
    }
    // Runs stage frames until the stage is left (or the limit); the frames run.
    static int RunStageUntilLeft(int limit) {
        int run = 0;
        while (run < limit && gStage.leaveFlag == 0 && RunStageFrame() == 0) ++run;
        return run;
    }
    static int From(int frames) { return KitTestPresentedFrames() + frames; }
};

int g_titleFrame = 0;
bool TitleRunning() {
    if (CurrentScene != kSceneTitle || gMusic.track != kMusicTitle) return false;
    g_titleFrame = KitTestPresentedFrames();
    return true;
}

TEST_F(JourneyTest, ClearingTheLastStagePlaysTheEndingAndStaffRollThenTheTitle) {
    gStage.stage = 7;
    EnterStage();
    const int goal = FindType(105);
    ASSERT_GE(goal, 0);
    KillEnemy(goal);
    RunStageUntilLeft(1000);
    ASSERT_EQ(gStage.leaveFlag, 1);
    ASSERT_EQ(CurrentScene, kSceneEnding);

    // X held advances one window a frame; the title ends the run a few frames after it starts.
    KitTestClearSoundLog();
    const int start = KitTestPresentedFrames();
    ScriptKey(kTestKeyX, From(0), From(100000));
    g_titleFrame = 0;
    EndWhen(TitleRunning, 5);
    EndAfterFrames(3000); // a safety net: replaced once the title runs
    {
        CloseWindowIfStuck guard;
        RunSceneLoop();
    }
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_EQ(CurrentScene, kSceneTitle);
    ASSERT_GT(g_titleFrame, 0) << "the title never ran";
    // The ending's windows, "to be continued", the staff pages and the closing message came first.
    EXPECT_GE(g_titleFrame - start, kEndingLines + 1 + kStaffRollPages + 1);
    EXPECT_EQ(TracksLoaded(), (std::vector<std::string>{"Mirrowen.wav", "Quistrel.wav"}))
        << "the story's track, then the title's";
}

bool StageOneRunning() {
    return CurrentScene == kSceneStage && gStage.stage == 1 && gStage.frameCounter >= 3;
}

TEST_F(JourneyTest, NewGameAfterALostGameStartsAtStageOneAfresh) {
    gStage.stage = 5;
    EnterStage();
    gGame.player.money = 4321;
    gGame.player.gauge = 123;
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;
    RunStageUntilLeft(200);
    ASSERT_EQ(gStage.continueFlag, 1);
    ScriptKey(kTestKeyDown, From(1), From(1));
    ScriptKey(kTestKeyZ, From(3), From(3));
    RunStageUntilLeft(10);
    ClearInputScript();
    ASSERT_EQ(CurrentScene, kSceneTitle) << "\"NO\" to the continue";

    // Prompt, ARCADE MODE, NORMAL; then the opening story, one window a frame with X held.
    ScriptKey(kTestKeyZ, From(2), From(2));
    ScriptKey(kTestKeyZ, From(4), From(4));
    ScriptKey(kTestKeyZ, From(6), From(6));
    ScriptKey(kTestKeyX, From(7), From(100000));
    EndWhen(StageOneRunning, 0);
    EndAfterFrames(3000);
    {
        CloseWindowIfStuck guard;
        RunSceneLoop();
    }
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_EQ(CurrentScene, kSceneStage);
    EXPECT_EQ(gStage.stage, 1);
    EXPECT_EQ(gStage.difficulty, 1);
    EXPECT_EQ(gStage.continueFlag, 0);
    EXPECT_GE(gStage.frameCounter, 3);
    EXPECT_LE(gStage.frameCounter, 4) << "a fresh stage clock";
    EXPECT_EQ(gGame.player.money, 100000);
    EXPECT_EQ(gGame.player.gauge, 1000);
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(CharacterTable.hitPoints[id], 100) << id;
    EXPECT_EQ(CurrentCharacter(), 1);
    EXPECT_EQ(gMusic.track, 6) << "stage 1's track";
}

} // namespace
