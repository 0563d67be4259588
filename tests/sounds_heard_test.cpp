// What the player hears: the kit's sound log where the game plays an effect or a track the player
// would miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/collisions.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/player_shots.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_scene.h"
#include "game/title.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"

namespace {

// True when some line of the kit's sound log, since it was last cleared, equals the given line
// exactly.
bool Logged(const std::string& line) {
    const std::vector<std::string>& log = KitTestSoundLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// An effect played once from the top: the log line of its handle.
std::string EffectPlayed(int soundId) {
    // The "1 1" ending is the form logged for an effect played once from its start; if effect 12
    // held handle 7, this gives "play 7 1 1".
    return "play " + std::to_string(SoundTable[soundId]) + " 1 1";
}

// The track the log shows loaded last, and whether it was then set looping from the top.
std::string TrackStarted() {
    const std::vector<std::string>& log = KitTestSoundLog();
    // Walks the log from its end so the last track loaded wins; 12 is the length of "load
    // Data03/", and only such loads count as tracks here.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->compare(0, 12, "load Data03/") != 0) continue;
        // For "load Data03/Quistrel.wav 9" the file runs from offset 5 up to the last space,
        // giving "Data03/Quistrel.wav", and the handle is "9".
        const std::string file = it->substr(5, it->rfind(' ') - 5);
        const std::string handle = it->substr(it->rfind(' ') + 1);
        // A loaded track counts as started only if the log also holds its "play <handle> 3 1"
        // line, the form tracks are played in.
        return Logged("play " + handle + " 3 1") ? file : file + " (loaded, not playing)";
    }
    return "no track";
}

// A walking minion at (x, y) with the given hit points; false when it could not be placed.
bool MinionAt(double x, double y, int hitPoints) {
    // A negative slot means SpawnEnemyAt found no place for the minion.
    const int slot = SpawnEnemyAt(1, x, y);
    if (slot < 0) return false;
    gGame.enemies.hitPoints[slot] = hitPoints;
    return true;
}

class SoundsHeardTest : public HeadlessGameTest {
  protected:
    // Each test starts in stage 2 at difficulty 1 with a reset world and the player at (5000,
    // 5000), away from what the cases place at 1000. The log is cleared last so that stage entry's
    // own sounds are not counted.
    void SetUp() override {
        ResetToNewGameInStageScene();
        gStage.stage = 2;
        gStage.difficulty = 1;
        EnterStage();
        ResetGameState(2);
        gGame.player.x = gGame.player.y = 5000;
        KitTestClearSoundLog();
    }
    void TearDown() override {
        ClearInputScript();
        CurrentScene = kSceneStage;
    }
};

TEST_F(SoundsHeardTest, TitleStartsItsTrack) {
    // Track 6 is playing first, so the title has to change track rather than find its own track
    // already loaded.
    PlayMusicTrack(6);
    KitTestClearSoundLog();
    // Escape is held from two frames ahead to five, so the title draws a few frames and starts its
    // track before it leaves.
    ScriptKey(kTestKeyEsc, KitTestPresentedFrames() + 2, KitTestPresentedFrames() + 5);
    RunTitleScene();
    EXPECT_EQ(TrackStarted(), "Data03/Quistrel.wav");
}

TEST_F(SoundsHeardTest, EachStageStartsItsTrack) {
    const struct {
        int stage;
        const char* file;
    } cases[] = {{1, "Data03/Vandrove.wav"}, {2, "Data03/Vandrove.wav"}, {3, "Data03/Zephlor.wav"},
                 {4, "Data03/Zephlor.wav"},  {5, "Data03/Lumbrith.wav"}, {6, "Data03/Lumbrith.wav"},
                 {7, "Data03/Lumbrith.wav"}};
    for (const auto& c : cases) {
        // Track 5 is put back before each case, so every stage has to load its own track, and the
        // cleared log then shows only that load.
        PlayMusicTrack(5); // from the title
        KitTestClearSoundLog();
        gStage.stage = c.stage;
        // X is held through EnterStage so that stage 1's opening story is passed; it is released
        // before the next case.
        KitTestSetKey(kTestKeyX, true); // through stage 1's opening story
        EnterStage();
        KitTestReleaseAllKeys();
        EXPECT_EQ(TrackStarted(), c.file) << "stage " << c.stage;
    }
}

TEST_F(SoundsHeardTest, ShotsHitsAndKillsAreHeard) {
    constexpr double kAt = 1000.0;
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<int> heard, notHeard;
    } cases[] = {
        {"a shot fired",
         [] { FirePlayerShot(CharacterTable.normalShotType[CurrentCharacter()]); },
         {11},
         {12, 21}},
        {"a hit the enemy survives",
         [] {
             // The same shot that downs the 10-point minion below leaves this 50-point one alive,
             // so the kill sound 21 must not play.
             ASSERT_TRUE(MinionAt(kAt, kAt, 50));
             AddPlayerShot({1, 1, kAt, kAt, 1001, 10, 0.0, 0, 0, 0, 32, 4});
             ResolveCollisions();
         },
         {12},
         {21}},
        {"a hit that shoots the enemy down",
         [] {
             ASSERT_TRUE(MinionAt(kAt, kAt, 10));
             AddPlayerShot({1, 1, kAt, kAt, 1001, 10, 0.0, 0, 0, 0, 32, 4});
             ResolveCollisions();
         },
         {12, 21},
         {}},
        {"a bullet that hits the player",
         [] {
             AddEnemyBullet({15, 1012, 0, 0.0, gGame.player.x, gGame.player.y, 3.0, 3.0, 32.0, 32.0});
             // The bullet is placed on the player itself, so the player is hit wherever SetUp put
             // them.
             ResolveCollisions();
         },
         {5},
         {12, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins from a reset world and a cleared log, with the cooldown at 0 so
        // FirePlayerShot is not held back.
        ResetGameState(2);
        gGame.player.cooldown = 0;
        KitTestClearSoundLog();
        c.act();
        // The cases pair the sounds with events: 11 for a shot fired, 12 for a hit, 21 for a kill
        // and 5 for the player being hit.
        for (int id : c.heard) EXPECT_TRUE(Logged(EffectPlayed(id))) << "sound " << id;
        for (int id : c.notHeard) EXPECT_FALSE(Logged(EffectPlayed(id))) << "sound " << id;
    }
}

} // namespace
