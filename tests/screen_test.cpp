// What the player sees: every thing of a stage frame, the title, the stage menus and a dialogue window
// drawn in its own place in its own colours, checked on the frame the kit presented.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/dialogue.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/object_drawing.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_menus.h"
#include "game/stage_scene.h"
#include "game/title.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/screen_check.h"
#include "tests/support/world_setup.h"

namespace {

// One thing the player should see: pixels of its colours (white text when no colours are given) in
// its box, at least as many as given.
struct Seen {
    std::string what;
    ScreenBox box;
    std::set<std::uint32_t> colours;
    int atLeast;
};

// Drawn unturned at its top-left corner: a third of its own pixels must show in their colours.
Seen Picture(const std::string& what, int image, int x, int y, const std::set<std::uint32_t>& under = {}) {
    return Seen{what, ImageBox(image, x, y), ColoursExcept(ImageColours(image), under), LitPixels(image) / 3};
}

Seen Text(const std::string& what, int x, int y, int width, int height) {
    return Seen{what, ScreenBox{x, y, x + width, y + height}, {}, 12};
}

// A menu box drawn at opacity 192 over the black of an empty frame.
Seen BlendedBox(const std::string& what, int image, ScreenBox box) {
    std::set<std::uint32_t> blended;
    for (std::uint32_t c : ImageColours(image)) blended.insert(BlendedOverBlack(c, 192));
    return Seen{what, box, blended, (box.x1 - box.x0) * (box.y1 - box.y0) / 3};
}

void ExpectSeen(const std::vector<std::uint32_t>& frame, const std::vector<Seen>& things) {
    ASSERT_EQ(frame.size(), 640u * 480u) << "no frame was presented";
    for (const Seen& s : things) {
        ASSERT_GT(s.atLeast, 0) << s.what << ": nothing to look for";
        const int found =
            s.colours.empty() ? WhitePixelsIn(frame, s.box) : PixelsOfColoursIn(frame, s.box, s.colours);
        EXPECT_GE(found, s.atLeast) << s.what << " in (" << s.box.x0 << ", " << s.box.y0 << ")-(" << s.box.x1
                                    << ", " << s.box.y1 << ")";
    }
}

class ScreenTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        ResetToNewGameInStageScene();
        gStage.stage = 2; // no opening story
        EnterStage();
        // An empty world on a black floor: only what the test places is drawn.
        ResetGameState(2);
        std::memset(MapLayers.tiles, 0, sizeof MapLayers.tiles);
        CameraX = 3000;
        CameraY = 3000;
        gStage.bannerATimer = gStage.bannerBTimer = 0;
        gStage.stageClearCounter = 0;
        gStage.frameCounter = 0;
        gGame.player.gauge = 1000;
        // The player stands out of sight unless a test places it.
        gGame.player.x = gGame.player.y = 0;
    }
    void TearDown() override {
        ClearInputScript();
        gStage.pauseFlag = gStage.continueFlag = 0;
        CurrentScene = kSceneStage;
    }

    // World position of a screen position with the camera above.
    static double WorldX(int screenX) { return CameraX - 320 + screenX; }
    static double WorldY(int screenY) { return CameraY - 240 + screenY; }

    static std::vector<std::uint32_t> PresentStageFrame() {
        DrawStageFrame();
        PresentFrameTarget();
        return KitTestCaptureFrame();
    }

    // The way out of a modal screen's frame loop after a few frames of it.
    static void HoldAfterFrames(int key, int frames) {
        const int now = KitTestPresentedFrames();
        ScriptKey(key, now + frames, now + frames + 5);
    }
};

TEST_F(ScreenTest, StageFrameShowsEachThingInItsPlace) {
    PlayerState& p = gGame.player;
    p.x = WorldX(320);
    p.y = WorldY(400);
    p.facing = 90;
    p.walkCounter = 0;
    p.presentValue = 1;
    int mirrored = 0;
    const int playerImage = PlayerSpriteImage(&mirrored);
    ASSERT_GT(playerImage, 0);

    const int minion = SpawnEnemyAt(1, WorldX(540), WorldY(420));
    const int goal = SpawnEnemyAt(105, WorldX(560), WorldY(150));
    ASSERT_GE(minion, 0);
    ASSERT_GE(goal, 0);
    EnemyPool& e = gGame.enemies;
    ASSERT_EQ(e.drawMode[minion], 1) << "a minion walks";
    e.moveAngle[minion] = 90; // walking down
    e.animationTimer[minion] = 0;
    int minionMirror = 0;
    const int minionImage =
        WalkingImage(e.image[minion], e.moveAngle[minion], e.animationTimer[minion], &minionMirror);
    AddPlayerShot({1, 1, WorldX(440), WorldY(320), 1001, 10, 1.0, 0, 0, 0, 32, 4});
    AddEnemyBullet({15, 1012, 0, 0.0, WorldX(200), WorldY(330), 3.0, 3.0, 32.0, 32.0});
    gStage.bannerATimer = 40; // resting, unblended, at x 115
    const int face = CharacterTable.faceImage[CurrentCharacter()];
    const int hitPoints = CharacterTable.hitPoints[CurrentCharacter()];
    ASSERT_EQ(hitPoints, 100);

    const std::vector<Seen> things = {
        Picture("the player", playerImage, 288, 352),
        Picture("a walking enemy", minionImage, 540 - 16, 420 - 24 - 16),
        Picture("the goal", e.image[goal], 560 - 32, 150 - 48),
        Picture("the player's shot", 1001, 440 - 16, 320 - 16),
        Picture("an enemy bullet", 1012, 200 - 16, 330 - 16),
        Picture("banner A", 312, 115, 208),
        Picture("the face", face, 10, 10, ImageColours(18)),
        Seen{"the hit-point bar", ScreenBox{26, 92, 26 + hitPoints, 108},
             ColoursExcept(ImageColours(12), ImageColours(18)), hitPoints * 16 / 3},
        Seen{"the gauge bar", ScreenBox{98, 13, 114, 63}, ColoursExcept(ImageColours(17), ImageColours(16)),
             16 * 50 / 3},
        Picture("the panel behind the bar", 18, 10, 84, ImageColours(12)),
        Picture("the timer's hundreds", 71, 272, 8),
        Picture("the timer's tens", 78, 304, 8),
        Picture("the timer's ones", 70, 336, 8),
    };
    ExpectSeen(PresentStageFrame(), things);

    // The stage-clear text takes the banner's row once the goal has fallen.
    gStage.bannerATimer = 0;
    gStage.stageClearCounter = 5;
    ExpectSeen(PresentStageFrame(), {Picture("the stage-clear text", 313, 144, 208)});
}

TEST_F(ScreenTest, StageMenusShowTheirBoxTextAndCursor) {
    struct Case {
        const char* menu;
        int pause, cont;
        std::vector<Seen> things;
    };
    const ScreenBox box = {160, 176, 480, 272};
    const Case cases[] = {
        {"pause",
         1,
         0,
         {BlendedBox("the pause box", 23, box), Text("PAUSE", 288, 180, 90, 28),
          Text("CHAGE ORDER", 170, 212, 200, 28), Text("EXIT GAME", 170, 244, 160, 28),
          Picture("the cursor on the first row", 24, 130, 208)}},
        {"continue",
         0,
         1,
         {BlendedBox("the continue box", 39, box), Text("CONTINUE?", 250, 180, 150, 28),
          Text("YES", 170, 212, 60, 28), Text("NO", 170, 244, 50, 28),
          Picture("the cursor on the first row", 24, 130, 208)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        gStage.pauseFlag = c.pause;
        gStage.continueFlag = c.cont;
        MenuReset(gStageMenu, 1, 1, StageMenuRows(1), 1);
        ExpectSeen(PresentStageFrame(), c.things);
    }
}

TEST_F(ScreenTest, DialogueWindowShowsItsFaceAndLines) {
    const int face = CharacterTable.faceImage[1];
    HoldAfterFrames(kTestKeyX, 3);
    ShowDialogueLine("FIRST LINE;SECOND LINE", face);
    ClearInputScript();
    ASSERT_EQ(QuitFlag, 0);
    ExpectSeen(KitTestCaptureFrame(), {
                                          Picture("the window", 22, 80, 176),
                                          Picture("the face", face, 104, 200, ImageColours(22)),
                                          Text("the first line", 200, 200, 300, 20),
                                          Text("the second line", 200, 220, 300, 20),
                                      });
}

TEST_F(ScreenTest, TitleShowsTheLogoAndThePrompt) {
    HoldAfterFrames(kTestKeyEsc, 3); // the title's way out; the prompt shows in its first 30 frames
    RunTitleScene();
    ClearInputScript();
    ASSERT_EQ(CurrentScene, kSceneEnd);
    const Seen logo = {"the logo", OpaqueBox(2, 0, 0), ColoursExcept(ImageColours(2), ImageColours(3)),
                       LitPixels(2) / 4};
    ExpectSeen(KitTestCaptureFrame(), {logo, Text("PUSH Z KEY START", 160, 300, 400, 45)});
}

} // namespace
