/*
 * Runs the title screen and, from it, the difficulty select that starts a new game. RunTitleScene
 * loads the button settings, then loops on RunSceneFrame, drawing from a local MenuStack whose
 * level 0 is the start prompt. Z pushes the mode menu, whose rows lead to RunKeyConfig or to
 * RunDifficultySelect, which runs its own nested frame loop. Both loops end when gTitleLeaveFlag
 * is set, when ESC is held (choosing kSceneEnd), or when RunSceneFrame returns false, and both
 * clear the flag as they exit.
 */
#include "game/title.h"

#include <cstdio>

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/key_config.h"
#include "game/key_table.h"
#include "game/save_file.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_menus.h"
#include "platform/core/kit_plain_file.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

// Choosing Arcade mode sets this flag after RunDifficultySelect returns, so the title also exits
// when X backs out of the difficulty select, leaving CurrentScene as it was.
int gTitleLeaveFlag = 0;

namespace {

constexpr int kScrollPeriod = 512;
constexpr int kBlinkPeriod = 60;
// blink runs 0..59 and the start prompt is drawn while it is below 30, so the prompt shows for 30
// frames and hides for 30.
constexpr int kBlinkShown = 30;

enum ModeMenuRow { kArcadeMode = 1, kKeyConfigRow = 2 };

// Only the mode menu has two rows; the start prompt and any other id count one.
int RowCountOf(int id) {
    return id == kMenuMode ? 2 : 1;
}

// The pre-increment resets on reaching 512, so the scroll takes values 0..511.
void AdvanceBackgroundScroll() {
    if (++gBackgroundScroll == kScrollPeriod) gBackgroundScroll = 0;
}

// The settings of a missing or unset save file; A keeps whatever it holds.
void ApplyDefaultButtons() {
    ButtonSetting(kKeyZ) = kDefaultSettingZ;
    ButtonSetting(kKeyX) = kDefaultSettingX;
    ButtonSetting(kKeyC) = kDefaultSettingC;
    ButtonSetting(kKeySpace) = kDefaultSettingSpace;
}

void LoadButtonSettings() {
    std::FILE* file = OpenRegularFileForReading(kSaveFileName);
    // The defaults apply when the file cannot be opened or ReadSaveData returns 1.
    if (file == nullptr || ReadSaveData(file) == 1) ApplyDefaultButtons();
}

void DrawTitleFrame(const MenuStack& menu, int blink) {
    BeginFrame();
    WorldMode = 0;
    DrawNumberedImage(kImageTitleBackground, 0, 0);
    DrawScrollingBackground();
    DrawNumberedImage(kImageTitleLogo, 0, 0);
    const int level = menu.level;
    if (menu.id[level] == kMenuStartPrompt) {
        if (blink < kBlinkShown) {
            SetUpFont(36, 19, 19);
            DrawWhiteText(160, 300, "PUSH Z KEY START");
        }
    } else if (menu.id[level] == kMenuMode) {
        DrawBlendedBox(kImageMenuBox, 160, 280, 320, 60);
        SetUpFont(24, 2, 2);
        DrawWhiteText(180, 284, "ARCADE MODE");
        DrawWhiteText(180, 314, "KEY CONFIG");
        // Row 1 puts the cursor at y 278 and row 2 at 308, six pixels above the labels at 284 and
        // 314.
        DrawNumberedImage(kImageCursor, 140, 248 + 30 * menu.row[level]);
    }
}

void DrawDifficultyFrame(int cursor) {
    BeginFrame();
    WorldMode = 0;
    DrawScrollingBackground();
    SetUpFont(36, 0, 19);
    DrawWhiteText(220, 60, "難易度選択");
    SetUpFont(12, 0, 19);
    DrawWhiteText(180, 120, "ＳＥＬＥＣＴ　ＤＩＦＦＩＣＵＬＴＹ");
    DrawBlendedBox(kImageMenuBox, 160, 210, 320, 120);
    SetUpFont(24, 0, 2);
    DrawWhiteText(200, 220, "ＮＯＲＭＡＬ");
    DrawWhiteText(200, 260, "ＨＡＲＤ");
    DrawWhiteText(200, 300, "ＨＡＲＤＥＳＴ");
    // Cursor n sits at 176 + 40n, so 1, 2 and 3 give 216, 256 and 296, just above the labels at
    // 220, 260 and 300.
    DrawNumberedImage(kImageCursor, 140, 176 + 40 * cursor);
}

} // namespace

int RunTitleScene() {
    gBackgroundScroll = 0;
    int blink = 0;
    MenuStack menu = {};
    menu.level = 0;
    menu.id[0] = kMenuStartPrompt;
    menu.row[0] = 1;
    menu.column[0] = 1;
    menu.rowCount[0] = RowCountOf(kMenuStartPrompt);
    menu.columnCount[0] = 1;

    LoadButtonSettings();
    PlayMusicTrack(kMusicTitle);
    // A Z still held from the scene before must not open the menu.
    KeyLatch(kKeyZ) = 1;

    const auto update = [&] {
        AdvanceBackgroundScroll();
        if (++blink == kBlinkPeriod) blink = 0;
        menu.rowCount[menu.level] = RowCountOf(menu.id[menu.level]);
    };
    for (;;) {
        if (!RunSceneFrame([&] { DrawTitleFrame(menu, blink); }, update)) break;
        // The edge is taken, and so the Z latch set, before a screen opens: a Z still held there
        // must not choose at once.
        if (TakeKeyPress(kKeyZ)) {
            if (menu.id[menu.level] == kMenuStartPrompt) {
                MenuPush(menu, kMenuMode, RowCountOf(kMenuMode), 1);
            } else if (menu.id[menu.level] == kMenuMode && menu.row[menu.level] == kArcadeMode) {
                RunDifficultySelect();
                gTitleLeaveFlag = 1;
            } else if (menu.id[menu.level] == kMenuMode && menu.row[menu.level] == kKeyConfigRow) {
                RunKeyConfig();
            }
        }
        // This reference is bound after the Z handling, so after a push in the same frame the
        // arrows act on the new level.
        int& cursor = menu.row[menu.level];
        // Down past the last row wraps to 1 and Up below 1 wraps to the count; with two mode rows,
        // Down on row 2 gives row 1.
        if (TakeKeyPress(kKeyDown) && ++cursor > menu.rowCount[menu.level]) cursor = 1;
        if (TakeKeyPress(kKeyLeft) && --menu.column[menu.level] < 1)
            menu.column[menu.level] = menu.columnCount[menu.level];
        if (TakeKeyPress(kKeyUp) && --cursor < 1) cursor = menu.rowCount[menu.level];
        // This checks whether ESC is held, not whether it was just pressed, so an ESC still down
        // sets kSceneEnd at once.
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            break;
        }
        if (gTitleLeaveFlag != 0) break;
    }
    gTitleLeaveFlag = 0;
    return 0;
}

int RunDifficultySelect() {
    // Each entry starts the cursor at NORMAL, whatever was chosen before.
    int cursor = kDifficultyNormal;
    for (;;) {
        if (!RunSceneFrame([&] { DrawDifficultyFrame(cursor); }, AdvanceBackgroundScroll)) break;
        if (TakeKeyPress(kKeyZ)) {
            gStage.difficulty = cursor;
            ResetGameState(kResetNewGame);
            CurrentScene = kSceneStage;
            gTitleLeaveFlag = 1;
        }
        // A Z in the same frame has already stored its choice; X only sets the flag.
        if (TakeKeyPress(kKeyX)) gTitleLeaveFlag = 1;
        if (TakeKeyPress(kKeyDown) && ++cursor > kDifficultyHardest) cursor = kDifficultyNormal;
        // The Left and Right presses are taken and dropped, so they move nothing.
        TakeKeyPress(kKeyLeft);
        if (TakeKeyPress(kKeyUp) && --cursor < kDifficultyNormal) cursor = kDifficultyHardest;
        TakeKeyPress(kKeyRight);
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            break;
        }
        if (gTitleLeaveFlag != 0) break;
    }
    gTitleLeaveFlag = 0;
    return 0;
}
