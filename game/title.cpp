#include "game/title.h"

#include <cstdio>

#include "game/frame.h"
#include "game/game_state.h"
#include "game/key_config.h"
#include "game/key_table.h"
#include "game/save_file.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_menus.h"
#include "platform/kit_draw.h"
#include "platform/kit_text.h"
#include "platform/kit_window.h"

int BackgroundScroll = 0;
int TitleLeaveFlag = 0;

namespace {

constexpr int kLogoImage = 2;
constexpr int kBackgroundImage = 3;
constexpr int kMenuBoxImage = 23;
constexpr int kCursorImage = 24;
constexpr int kBackgroundTile = 256;
constexpr int kScrollPeriod = 512;
constexpr int kBlinkPeriod = 60;
constexpr int kBlinkShown = 30;

enum TitleMenuId { kStartPrompt = 1, kModeMenu = 2 };
enum ModeMenuRow { kArcadeMode = 1, kKeyConfigRow = 2 };
enum Difficulty { kNormal = 1, kHard = 2, kHardest = 3 };

int RowCountOf(int id) {
    return id == kModeMenu ? 2 : 1;
}

void AdvanceBackgroundScroll() {
    if (++BackgroundScroll == kScrollPeriod) BackgroundScroll = 0;
}

// The settings of a missing or unset save file; A keeps whatever it holds.
void ApplyDefaultButtons() {
    ButtonSetting(kKeyZ) = 5;
    ButtonSetting(kKeyX) = 6;
    ButtonSetting(kKeyC) = 7;
    ButtonSetting(kKeySpace) = 8;
}

void LoadButtonSettings() {
    std::FILE* file = std::fopen(kSaveFileName, "rb");
    if (file == nullptr || ReadSaveData(file) == 1) ApplyDefaultButtons();
}

void DrawTitleFrame(const MenuStack& menu, int blink) {
    BeginFrame();
    WorldMode = 0;
    DrawNumberedImage(kBackgroundImage, 0, 0);
    DrawScrollingBackground();
    DrawNumberedImage(kLogoImage, 0, 0);
    const int white = MakeColor(255, 255, 255);
    const int level = menu.level;
    if (menu.id[level] == kStartPrompt) {
        if (blink < kBlinkShown) {
            SetUpFont(36, 19, 19);
            DrawTextAt(160, 300, "PUSH Z KEY START", white, 0);
        }
    } else if (menu.id[level] == kModeMenu) {
        SetBlendMode(1, 192);
        DrawNumberedImageStretched(kMenuBoxImage, 1, 160, 280, 320, 60);
        SetBlendMode(0, 255);
        SetUpFont(24, 2, 2);
        DrawTextAt(180, 284, "ARCADE MODE", white, 0);
        DrawTextAt(180, 314, "KEY CONFIG", white, 0);
        DrawNumberedImage(kCursorImage, 140, 248 + 30 * menu.row[level]);
    }
    PresentFrameTarget();
}

void DrawDifficultyFrame(int cursor) {
    BeginFrame();
    WorldMode = 0;
    DrawScrollingBackground();
    const int white = MakeColor(255, 255, 255);
    SetUpFont(36, 0, 19);
    DrawTextAt(220, 60, "難易度選択", white, 0);
    SetUpFont(12, 0, 19);
    DrawTextAt(180, 120, "ＳＥＬＥＣＴ　ＤＩＦＦＩＣＵＬＴＹ", white, 0);
    SetBlendMode(1, 192);
    DrawNumberedImageStretched(kMenuBoxImage, 1, 160, 210, 320, 120);
    SetBlendMode(0, 255);
    SetUpFont(24, 0, 2);
    DrawTextAt(200, 220, "ＮＯＲＭＡＬ", white, 0);
    DrawTextAt(200, 260, "ＨＡＲＤ", white, 0);
    DrawTextAt(200, 300, "ＨＡＲＤＥＳＴ", white, 0);
    DrawNumberedImage(kCursorImage, 140, 176 + 40 * cursor);
    PresentFrameTarget();
}

} // namespace

void DrawScrollingBackground() {
    const int c = BackgroundScroll;
    for (int i = 0; i < 7; ++i) {
        // Odd columns sit half a tile higher, so the seams never line up.
        const int columnShift = (i % 2 == 0) ? 0 : kBackgroundTile / 2;
        for (int n = 0; n < 7; ++n)
            DrawNumberedImage(kBackgroundImage, kBackgroundTile * i - c,
                              kBackgroundTile * n - columnShift - c);
    }
}

int RunTitleScene() {
    BackgroundScroll = 0;
    int blink = 0;
    MenuStack menu = {};
    menu.level = 0;
    menu.id[0] = kStartPrompt;
    menu.row[0] = 1;
    menu.column[0] = 1;
    menu.rowCount[0] = RowCountOf(kStartPrompt);
    menu.columnCount[0] = 1;

    LoadButtonSettings();
    PlayMusicTrack(kTitleMusicTrack);
    // A Z still held from the scene before must not open the menu.
    KeyLatch(kKeyZ) = 1;

    for (;;) {
        if (PumpMessages() != 0) break;
        if (QuitFlag != 0) break;
        DrawTitleFrame(menu, blink);
        PumpMessages();
        AdvanceBackgroundScroll();
        if (++blink == kBlinkPeriod) blink = 0;
        menu.rowCount[menu.level] = RowCountOf(menu.id[menu.level]);

        PollInput();
        // The edge is taken, and so the Z latch set, before a screen opens: a Z still held there
        // must not choose at once.
        if (TakeKeyPress(kKeyZ)) {
            if (menu.id[menu.level] == kStartPrompt) {
                MenuPush(menu, kModeMenu, RowCountOf(kModeMenu), 1);
            } else if (menu.id[menu.level] == kModeMenu && menu.row[menu.level] == kArcadeMode) {
                RunDifficultySelect();
                TitleLeaveFlag = 1;
            } else if (menu.id[menu.level] == kModeMenu && menu.row[menu.level] == kKeyConfigRow) {
                RunKeyConfig();
            }
        }
        int& cursor = menu.row[menu.level];
        if (TakeKeyPress(kKeyDown) && ++cursor > menu.rowCount[menu.level]) cursor = 1;
        if (TakeKeyPress(kKeyLeft) && --menu.column[menu.level] < 1)
            menu.column[menu.level] = menu.columnCount[menu.level];
        if (TakeKeyPress(kKeyUp) && --cursor < 1) cursor = menu.rowCount[menu.level];
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            break;
        }
        if (TitleLeaveFlag != 0) break;
    }
    TitleLeaveFlag = 0;
    return 0;
}

int RunDifficultySelect() {
    int cursor = kNormal;
    for (;;) {
        if (PumpMessages() != 0) break;
        if (QuitFlag != 0) break;
        DrawDifficultyFrame(cursor);
        PumpMessages();
        AdvanceBackgroundScroll();

        PollInput();
        if (TakeKeyPress(kKeyZ)) {
            gStage.difficulty = cursor;
            ResetGameState(1);
            CurrentScene = kSceneStage;
            TitleLeaveFlag = 1;
        }
        if (TakeKeyPress(kKeyX)) TitleLeaveFlag = 1;
        if (TakeKeyPress(kKeyDown) && ++cursor > kHardest) cursor = kNormal;
        TakeKeyPress(kKeyLeft);
        if (TakeKeyPress(kKeyUp) && --cursor < kNormal) cursor = kHardest;
        TakeKeyPress(kKeyRight);
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            break;
        }
        if (TitleLeaveFlag != 0) break;
    }
    TitleLeaveFlag = 0;
    return 0;
}
