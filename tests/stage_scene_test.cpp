// The stage scene: what a frame updates in each state, its timers and ways out, the play input that
// is not firing, the continue restart, and a headless walk-and-shoot through stage 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_menus.h"
#include "game/stage_scene.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test starts from a new game in the stage scene at difficulty 1 and enters stage 2, which
// plays no opening story, so entry needs no key held to get through a story.
class StageSceneTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        ResetToNewGameInStageScene();
        gStage.difficulty = 1;
        EnterQuietStage(2);
    }

    // Enters a stage that plays no story, with every character alive and nothing pressed.
    static void EnterQuietStage(int stage) {
        gStage.stage = stage;
        EnterStage();
        // Keys scripted before entry, such as X held to run through a story, would otherwise carry
        // on into the first frames of play.
        KitTestReleaseAllKeys();
    }

    // Runs frames with the kit's scripted keys; stops early when the scene would return.
    static int RunFrames(int frames) {
        // A frame is counted before it runs, so the frame that sets leaveFlag or makes
        // RunStageFrame return nonzero is still in the count; the ESC test shows that return value
        // is 1.
        int run = 0;
        while (run < frames && gStage.leaveFlag == 0) {
            ++run;
            if (RunStageFrame() != 0) break;
        }
        return run;
    }
};

// Each pass first puts state that entry must reset (order, dead character, flags, timers, a live
// shot) and then checks entry; the table pairs a stage with its music track, e.g. stage 2 with
// track 6 and stages 5 to 7 with track 4.
TEST_F(StageSceneTest, EntrySetsTheOrderPoolsScoreWindowAndMusic) {
    struct {
        int stage, track;
    } const cases[] = {{2, 6}, {3, 1}, {4, 1}, {5, 4}, {6, 4}, {7, 4}};
    for (const auto& c : cases) {
        gGame.party.slot[1] = 5;
        gGame.party.current = 3;
        CharacterTable.hitPoints[2] = 0;
        gGame.player.score = 1234;
        gStage.leaveFlag = 1;
        gStage.frameCounter = 99;
        gGame.player.deathTimer = 7;
        gStage.CommentQueue[0] = 3;
        gStage.sponsorGiftPaid = 1;
        AddPlayerShot({1, 1, 0, 0, 1001, 10, 1.0, 0, 0, 0, 32, 4});
        gGame.player.gauge = 321;
        EnterQuietStage(c.stage);
        EXPECT_EQ(gGame.party.slot[1], 1);
        EXPECT_EQ(gGame.party.slot[2], 2);
        EXPECT_EQ(gGame.party.slot[3], 3);
        EXPECT_EQ(gGame.party.current, 1);
        EXPECT_EQ(CharacterTable.hitPoints[2], 100);
        EXPECT_EQ(gGame.shots.count, 0);
        // The score at entry is kept in savedScore; a continue puts the score back to it, as the
        // continue test checks.
        EXPECT_EQ(gStage.savedScore, 1234);
        EXPECT_EQ(gStage.leaveFlag, 0);
        EXPECT_EQ(gStage.frameCounter, 0);
        EXPECT_EQ(gGame.player.deathTimer, 0);
        EXPECT_EQ(gStage.CommentQueue[0], 0);
        EXPECT_EQ(gStage.sponsorGiftPaid, 0);
        EXPECT_EQ(gStage.activityRangeX, 400);
        EXPECT_EQ(gStage.activityRangeY, 500);
        EXPECT_EQ(gGame.player.gauge, 321) << "the gauge carries over";
        EXPECT_EQ(gMusic.track, c.track) << "stage " << c.stage;
        EXPECT_EQ(gStageMenu.level, 1);
        EXPECT_GT(gGame.enemies.count, 0) << "stage " << c.stage << " has its objects";
        EXPECT_DOUBLE_EQ(CameraX, gGame.player.x);
    }
}

// The stage clock and cycleCounter both run in play; paused or in the continue menu only
// cycleCounter runs, so two runs of 5 frames take it 3 to 8 to 13 while the clock stays at 3.
TEST_F(StageSceneTest, WorldUpdatesOnlyWhileNeitherPausedNorInTheContinueMenu) {
    RunFrames(3);
    EXPECT_EQ(gStage.frameCounter, 3);
    EXPECT_EQ(gStage.cycleCounter, 3);

    gStage.pauseFlag = 1;
    RunFrames(5);
    EXPECT_EQ(gStage.frameCounter, 3);
    EXPECT_EQ(gStage.cycleCounter, 8);

    gStage.pauseFlag = 0;
    gStage.continueFlag = 1;
    RunFrames(5);
    EXPECT_EQ(gStage.frameCounter, 3);
    EXPECT_EQ(gStage.cycleCounter, 13);
}

TEST_F(StageSceneTest, CycleCounterWrapsAt300) {
    // cycleCounter stays in 0..299: one always-step from 299 gives 0, never 300.
    gStage.cycleCounter = 299;
    RunStageAlwaysSteps();
    EXPECT_EQ(gStage.cycleCounter, 0);
}

// Keys held as SPACE opens the pause menu are latched, so they act on the menu only after they are
// let go.
TEST_F(StageSceneTest, SpaceOpensThePauseMenuWithItsLatches) {
    KitTestSetKey(kTestKeySpace, true);
    KitTestSetKey(kTestKeyRight, true);
    RunFrames(1);
    EXPECT_EQ(gStage.pauseFlag, 1);
    EXPECT_EQ(KeyLatch(kKeySpace), 1);
    EXPECT_EQ(KeyLatch(kKeyRight), 1) << "a held arrow stays latched into the menu";
    // The arrows come after SPACE in the play input: those not held are released at once.
    EXPECT_EQ(KeyLatch(kKeyDown), 0);
    EXPECT_EQ(KeyLatch(kKeyLeft), 0);
    EXPECT_EQ(KeyLatch(kKeyUp), 0);
    EXPECT_EQ(KeyLatch(kKeyZ), 0) << "a held Z still picks the first entry";
    EXPECT_EQ(gStageMenu.level, 1);
    EXPECT_EQ(gStageMenu.id[1], 1);
    EXPECT_EQ(gStageMenu.row[1], 1);

    // Held on, SPACE does nothing more, and the held arrow does not move the cursor; pressed again,
    // SPACE resumes play.
    RunFrames(2);
    EXPECT_EQ(gStageMenu.row[1], 1);
    EXPECT_EQ(gStage.pauseFlag, 1);
    // A frame with SPACE up clears its latch; the next press is then read as new and closes the
    // menu.
    KitTestSetKey(kTestKeySpace, false);
    RunFrames(1);
    KitTestSetKey(kTestKeySpace, true);
    RunFrames(1);
    EXPECT_EQ(gStage.pauseFlag, 0);
}

// A latch set while a menu is open stays after it closes, so a still-held arrow does not walk
// until it is let go and pressed again.
TEST_F(StageSceneTest, ArrowHeldWhenAMenuOpenedMovesNothingUntilReleased) {
    const double x = gGame.player.x;
    KitTestSetKey(kTestKeyRight, true);
    gStage.pauseFlag = 1;
    // The latch is set by hand as the opening of a menu sets it (see the SPACE test).
    KeyLatch(kKeyRight) = 1;
    RunFrames(1);
    gStage.pauseFlag = 0; // the menu closes with the arrow still held
    RunFrames(3);
    EXPECT_DOUBLE_EQ(gGame.player.x, x);
    KitTestSetKey(kTestKeyRight, false);
    RunFrames(1);
    KitTestSetKey(kTestKeyRight, true);
    RunFrames(3);
    EXPECT_GT(gGame.player.x, x);
}

// Each case gives hit points to slots 1..3; A moves the lead to the next slot with hit points
// above zero, wrapping after 3: from 1 with slot 2 down the lead goes to 3, and from 3 with slots
// 1 and 3 down it wraps past 1 to 2.
TEST_F(StageSceneTest, AKeyPassesTheLeadToTheNextLivingCharacter) {
    struct {
        int alive[4]; // hit points of slots 1..3 (index 0 unused)
        int from, to;
    } const cases[] = {
        {{0, 100, 100, 100}, 1, 2}, {{0, 100, 0, 100}, 1, 3},
        {{0, 100, 100, 100}, 3, 1}, {{0, 100, 0, 0}, 1, 1}, // nobody else: the current character stays
        {{0, 0, 100, 0}, 3, 2},
    };
    for (const auto& c : cases) {
        // Hit points are set through the slot, so this relies on entry having set the order to 1,
        // 2, 3.
        for (int s = 1; s <= 3; ++s) CharacterTable.hitPoints[gGame.party.slot[s]] = c.alive[s];
        gGame.party.current = c.from;
        KeyHeld(kKeyA) = 1;
        // With the latch cleared the held A reads as a new press; the first call latches it, so
        // the second does nothing, and once A is up the latch returns to 0.
        KeyLatch(kKeyA) = 0;
        HandleStagePlayInput();
        EXPECT_EQ(gGame.party.current, c.to) << "from " << c.from;
        // Held on, A does nothing more.
        HandleStagePlayInput();
        EXPECT_EQ(gGame.party.current, c.to) << "from " << c.from;
        KeyHeld(kKeyA) = 0;
        HandleStagePlayInput();
        EXPECT_EQ(KeyLatch(kKeyA), 0);
    }
    // Puts back the hit points the cases changed.
    InitCharacterTable();
}

// With the leader's hit points at 0 the death timer counts one per frame; on frame 60 it returns
// to 0 and slot 2 takes the lead, and only then is the ESC held all along read, leaving for the
// end scene.
TEST_F(StageSceneTest, FallenCharacterIsReplacedAfter60FramesAndEscWaits) {
    CharacterTable.hitPoints[1] = 0;
    KitTestSetKey(kTestKeyEsc, true);
    RunFrames(59);
    EXPECT_EQ(gGame.player.deathTimer, 59);
    EXPECT_EQ(gStage.leaveFlag, 0) << "ESC is not read while a character falls";
    EXPECT_EQ(gGame.party.current, 1);
    RunFrames(1);
    EXPECT_EQ(gGame.player.deathTimer, 0);
    EXPECT_EQ(gGame.party.current, 2);
    EXPECT_EQ(gStage.leaveFlag, 1) << "the new character's first input reads ESC";
    EXPECT_EQ(CurrentScene, kSceneEnd);
}

// With all eight characters down, 60 always-steps open the continue menu instead of passing the
// lead; the menu drops from level 2 to 1 and Z and all four arrows are latched so keys already
// held pick nothing.
TEST_F(StageSceneTest, NobodyLeftOpensTheContinueMenu) {
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;
    gStageMenu.level = 2;
    for (int i = 0; i < 60; ++i) RunStageAlwaysSteps();
    EXPECT_EQ(gStage.continueFlag, 1);
    EXPECT_EQ(gGame.player.deathTimer, 0);
    EXPECT_EQ(KeyLatch(kKeyZ), 1);
    EXPECT_EQ(KeyLatch(kKeyDown), 1);
    EXPECT_EQ(KeyLatch(kKeyLeft), 1);
    EXPECT_EQ(KeyLatch(kKeyUp), 1);
    EXPECT_EQ(KeyLatch(kKeyRight), 1);
    EXPECT_EQ(gStageMenu.level, 1);
    EXPECT_EQ(gStageMenu.id[1], 1);
    // The continue menu holds the death timer.
    for (int i = 0; i < 10; ++i) RunStageAlwaysSteps();
    EXPECT_EQ(gGame.player.deathTimer, 0);
}

// For stage 2 and stage 7: the first frame with stageClearCounter at 1 empties the enemy and enemy
// bullet pools and stops the clock, leaving the counter at 2; 238 more frames bring it to 240,
// where the stage is left, for the ending after stage 7 and the next stage otherwise.
TEST_F(StageSceneTest, StageClearSweepsTheStageAndLeavesAfter240Frames) {
    for (int stage : {2, 7}) {
        EnterQuietStage(stage);
        AddEnemyBullet({10, 1101, 0, 0.0, gGame.player.x + 200, gGame.player.y, 3, 3, 16, 16});
        ASSERT_GT(gGame.enemies.count, 0);
        ASSERT_EQ(gGame.enemyBullets.count, 1);
        gStage.stageClearCounter = 1;
        gStage.frameCounter = 100;
        RunFrames(1);
        EXPECT_EQ(gGame.enemies.count, 0);
        EXPECT_EQ(gGame.enemyBullets.count, 0);
        EXPECT_EQ(gStage.frameCounter, 100) << "the clock stops";
        gStage.pauseFlag = 1; // the clear runs on behind the pause menu
        const int run = RunFrames(1000);
        EXPECT_EQ(run, 238);
        EXPECT_EQ(gStage.stageClearCounter, 240);
        EXPECT_EQ(gStage.leaveFlag, 1);
        EXPECT_EQ(CurrentScene, stage == 7 ? kSceneEnding : kSceneNextStage);
        // Put back so the next pass enters its stage from play.
        gStage.pauseFlag = 0;
        gStage.stageClearCounter = 0;
        CurrentScene = kSceneStage;
    }
}

// The limit is 10800 frames, 180 seconds at 60 a second: from 10798 the first frame reaches 10799
// and play goes on, the second reaches 10800, the time-over story runs (X held gets through it)
// and the title scene follows.
TEST_F(StageSceneTest, TimeRunsOutAtThreeMinutes) {
    gStage.frameCounter = 10798;
    KitTestSetKey(kTestKeyX, true); // runs through the time-over story
    RunFrames(1);
    EXPECT_EQ(gStage.leaveFlag, 0);
    RunFrames(1);
    EXPECT_EQ(gStage.frameCounter, 10800);
    EXPECT_EQ(gStage.leaveFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneTitle);
}

// A running clear stops the clock, so 10799 never reaches the limit.
TEST_F(StageSceneTest, StageClearStopsTheClockShortOfTheLimit) {
    gStage.frameCounter = 10799;
    gStage.stageClearCounter = 5;
    RunFrames(3);
    EXPECT_EQ(gStage.frameCounter, 10799);
    EXPECT_EQ(gStage.leaveFlag, 0);
}

TEST_F(StageSceneTest, EscLeavesTheGame) {
    KitTestSetKey(kTestKeyEsc, true);
    EXPECT_EQ(RunStageFrame(), 1);
    EXPECT_EQ(gStage.leaveFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneEnd);
}

// With QuitFlag set the scene returns 0 before any frame is presented and leaves CurrentScene as
// it was.
TEST_F(StageSceneTest, QuitFlagEndsTheSceneBeforeDrawing) {
    QuitFlag = 1;
    const int presented = KitTestPresentedFrames();
    EXPECT_EQ(RunStageScene(), 0);
    EXPECT_EQ(KitTestPresentedFrames(), presented);
    EXPECT_EQ(CurrentScene, kSceneStage);
    QuitFlag = 0;
}

// One update adds to the gauge up to the cap of 1000 (999 gives 1000), lowers the cooldown by one
// (2, 1, 0) and adds one to each active item's timer; the item sits 5000 to the right so it is not
// picked up.
TEST_F(StageSceneTest, GaugeRefillsToFullAndCooldownCountsDown) {
    gGame.player.gauge = 999;
    gGame.player.cooldown = 2;
    gGame.items.active[3] = 1; // nothing in play makes items; their timers still count
    gGame.items.timer[3] = 0;
    gGame.items.kind[3] = 9; // a kind that is never picked up with a sound
    gGame.items.x[3] = gGame.player.x + 5000;
    gGame.items.y[3] = gGame.player.y;
    gGame.items.count = 1;
    gGame.items.highWater = 3;
    UpdateStageWorld();
    EXPECT_EQ(gGame.items.timer[3], 1);
    EXPECT_EQ(gGame.player.gauge, 1000);
    EXPECT_EQ(gGame.player.cooldown, 1);
    UpdateStageWorld();
    UpdateStageWorld();
    EXPECT_EQ(gGame.player.cooldown, 0);
    gGame.party.current = 1;
    gGame.party.slot[1] = 4; // Ortansa refills 3
    // The refill depends on the character in the lead's slot: here -19 rises by 3 to -16.
    gGame.player.gauge = -19;
    UpdateStageWorld();
    EXPECT_EQ(gGame.player.gauge, -16);
}

// Writes little-endian values into cells of the objects layer of a map file, keeping the old bytes.
class MapObjectsPatch {
  public:
    // Reads up to kMapFileBytes of the map file, then writes a copy padded with zeros to full size
    // with the cells patched; cell.first is (x, y) with rows of kMapCells cells of 4 bytes, so
    // (200, 10) sits at kMapObjectsOffset + 4 * (kMapCells * 10 + 200). A file that cannot be
    // opened leaves ok false and writes nothing.
    MapObjectsPatch(int mapFile, std::vector<std::pair<std::pair<int, int>, std::int32_t>> cells) {
        std::snprintf(path_, sizeof path_, "Map/MapData_00%d.dat", mapFile);
        std::FILE* f = std::fopen(path_, "rb");
        if (!f) return;
        bytes_.resize(kMapFileBytes);
        bytes_.resize(std::fread(bytes_.data(), 1, bytes_.size(), f));
        std::fclose(f);
        std::vector<unsigned char> patched = bytes_;
        patched.resize(kMapFileBytes, 0);
        for (const auto& cell : cells) {
            const long at = kMapObjectsOffset + 4L * (kMapCells * cell.first.second + cell.first.first);
            const std::uint32_t v = static_cast<std::uint32_t>(cell.second);
            // Byte b takes bits 8b to 8b+7, low byte first; negative values go in as their two's
            // complement through the unsigned cast.
            for (int b = 0; b < 4; ++b) patched[at + b] = static_cast<unsigned char>(v >> (8 * b));
        }
        ok_ = Write(patched);
    }
    ~MapObjectsPatch() {
        // The old bytes, at their old length, go back only when the patch was written, so later
        // tests read the map as it was.
        if (ok_) Write(bytes_);
    }
    bool ok() const { return ok_; }

  private:
    bool Write(const std::vector<unsigned char>& data) { return WriteFileBytes(path_, data); }
    char path_[64] = {};
    std::vector<unsigned char> bytes_;
    bool ok_ = false;
};

// Counts active enemies at exactly this position; type gets the last match's type and is left
// alone when none match.
int EnemiesAt(double x, double y, int* type) {
    int found = 0;
    for (int i = 0; i <= gGame.enemies.highWater; ++i) {
        if (gGame.enemies.active[i] == 1 && gGame.enemies.x[i] == x && gGame.enemies.y[i] == y) {
            ++found;
            *type = gGame.enemies.type[i];
        }
    }
    return found;
}

TEST_F(StageSceneTest, ContinueRestartsTheStageWithTheMapsObjects) {
    const int stage = 3;
    const StageSetUp* setUp = StageSetUpFor(stage);
    ASSERT_NE(setUp, nullptr);
    EnterQuietStage(stage);
    // A first continue gives the count a continue yields before the map is patched, objects the
    // map already places included.
    ContinueStage();
    const int baseline = gGame.enemies.count; // the set-up, and whatever the map itself places
    // Cells far from the set-up's placements: a spawner (1), a goal (5), a minion (-99), and values that
    // name no kind or would overflow the sum.
    MapObjectsPatch patch(setUp->mapFile, {{{200, 10}, 1},
                                           {{205, 10}, 5},
                                           {{210, 10}, -99},
                                           {{215, 10}, 6},
                                           {{220, 10}, 2147483647},
                                           {{225, 10}, -2147483647 - 1},
                                           {{230, 10}, 50}});
    ASSERT_TRUE(patch.ok());
    gGame.player.score = 777;
    gStage.savedScore = 55;
    gStage.frameCounter = 5000;
    gStage.continueFlag = 1;
    gGame.player.gauge = 10;
    // Everyone down, as after losing the stage; the continue brings each back to 100.
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;

    ContinueStage();
    EXPECT_EQ(gStage.continueFlag, 0);
    EXPECT_EQ(gStage.frameCounter, 0);
    // The score goes back to savedScore, not to the score at entry.
    EXPECT_EQ(gGame.player.score, 55);
    EXPECT_EQ(gGame.player.gauge, 1000);
    EXPECT_EQ(CharacterTable.hitPoints[6], 100);
    EXPECT_EQ(gGame.party.current, 1);
    EXPECT_GT(gGame.walls.count, 0);
    int type = 0;
    // A cell (x, y) places its object at (32x + 64, 32y + 64): (200, 10) gives (6464, 384); value
    // 1 makes type 101, 5 makes 105 and -99 makes type 1, while 6, 50 and the two extremes place
    // nothing, so exactly three enemies are added.
    EXPECT_EQ(EnemiesAt(32.0 * 200 + 64, 32.0 * 10 + 64, &type), 1);
    EXPECT_EQ(type, 101);
    EXPECT_EQ(EnemiesAt(32.0 * 205 + 64, 32.0 * 10 + 64, &type), 1);
    EXPECT_EQ(type, 105);
    EXPECT_EQ(EnemiesAt(32.0 * 210 + 64, 32.0 * 10 + 64, &type), 1);
    EXPECT_EQ(type, 1);
    for (int c : {215, 220, 225, 230}) EXPECT_EQ(EnemiesAt(32.0 * c + 64, 32.0 * 10 + 64, &type), 0) << c;
    EXPECT_EQ(gGame.enemies.count, baseline + 3);
}

// The low byte is masked off, so a pixel counts as lit only when one of its upper three bytes is
// nonzero.
int LitPixels(const std::vector<std::uint32_t>& pixels) {
    int lit = 0;
    for (std::uint32_t p : pixels)
        if ((p & 0xFFFFFF00u) != 0) ++lit;
    return lit;
}

// True when any line of the sound log begins with the prefix.
bool LogHas(const std::string& prefix) {
    for (const std::string& line : KitTestSoundLog())
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// Stage 1 entered with X held through its opening story, then 240 frames with Right and Z held;
// shots are tallied from the change in pool count between frames, so created and removed count
// only net changes and miss shots that appear and vanish within one frame.
TEST_F(StageSceneTest, WalkAndShootThroughStageOne) {
    KitTestClearSoundLog();
    gStage.stage = 1;
    KitTestSetKey(kTestKeyX, true); // runs through the opening story
    EnterStage();
    KitTestReleaseAllKeys();
    ASSERT_EQ(QuitFlag, 0);
    EXPECT_EQ(gMusic.track, 6);
    // A log line starting "play <music handle> 3 " is taken as the looping music play.
    EXPECT_TRUE(LogHas("play " + std::to_string(gMusic.handle) + " 3 ")) << "the stage music loops";

    const double startX = gGame.player.x;
    const double startY = gGame.player.y;
    const double startCamera = CameraX;
    KitTestSetKey(kTestKeyRight, true);
    KitTestSetKey(kTestKeyZ, true);
    int created = 0, removed = 0, previous = 0, lit = 0;
    for (int frame = 0; frame < 240 && gStage.leaveFlag == 0; ++frame) {
        ASSERT_EQ(RunStageFrame(), 0) << "frame " << frame;
        const int now = gGame.shots.count;
        if (now > previous) created += now - previous;
        if (now < previous) removed += previous - now;
        previous = now;
        if (frame == 120) lit = LitPixels(KitTestCaptureFrame());
    }
    KitTestReleaseAllKeys();
    EXPECT_EQ(gStage.leaveFlag, 0);
    EXPECT_GT(gGame.player.x, startX + 200) << "walked right";
    EXPECT_DOUBLE_EQ(gGame.player.y, startY) << "only the right arrow was held";
    EXPECT_GT(CameraX, startCamera + 100) << "the camera followed";
    // The player may stand at most 120 right of the camera after it follows.
    EXPECT_LE(gGame.player.x - CameraX, 120.0) << "within the dead zone";
    EXPECT_EQ(gGame.player.facing, 0);
    EXPECT_GT(created, 20);
    EXPECT_GT(removed, 10);
    EXPECT_TRUE(LogHas("play " + std::to_string(SoundTable[11]) + " 1 1")) << "the shot sound";
    // Frame 120 must light more than a quarter of a 640 by 480 capture.
    EXPECT_GT(lit, 640 * 480 / 4) << "the map and the player are drawn";
    EXPECT_GT(gStage.frameCounter, 200);
}

} // namespace
