// Menus lying over the frozen stage: the pause menu with its change-order screen and end-game
// question, and the continue menu. Also the menu stack both the stage and the title keep.
#include "game/stage_menus.h"

#include "game/frame.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/player.h"
#include "game/scene_loop.h"
#include "game/stage_scene.h"

#include "platform/kit_draw.h"
#include "platform/kit_text.h"

MenuStack gStageMenu;

namespace {

constexpr int kIdPause = 1;
constexpr int kIdChangeOrder = 11;
constexpr int kIdEndGame = 21;

constexpr int kMenuBox = 23;
constexpr int kCursor = 24;
constexpr int kContinueBox = 39;
constexpr int kIconBase = 400;
constexpr int kIconCross = 409;

const char* const kCharacterNames[9] = {"",        "Tessaly", "Brumwen", "Fenlow", "Ortansa",
                                        "Velisse", "Caddow",  "Pimbrel", "Ilvane"};

bool LevelValid(const MenuStack& menu) {
    return menu.level >= 0 && menu.level < kMenuLevels;
}

int CurrentId(const MenuStack& menu) {
    return LevelValid(menu) ? menu.id[menu.level] : 0;
}
int CurrentRow(const MenuStack& menu) {
    return LevelValid(menu) ? menu.row[menu.level] : 0;
}

// An edge acts once: the key is held and its latch is clear. A key found released clears its latch.
bool TakeEdge(int key) {
    if (KeyHeld(key) != 1) {
        KeyLatch(key) = 0;
        return false;
    }
    return KeyLatch(key) == 0;
}

int White() {
    return MakeColor(255, 255, 255);
}

void Text(int x, int y, const char* text) {
    DrawTextAt(x, y, text, White(), 0);
}

void BlendedBox(int image, int x1, int y1, int x2, int y2) {
    SetBlendMode(1, 192);
    DrawNumberedImageStretched(image, 1, x1, y1, x2 - x1, y2 - y1);
    SetBlendMode(0, 255);
}

int CharacterHitPoints(int id) {
    return id >= 1 && id <= 8 ? CharacterTable.hitPoints[id] : 0;
}

void DrawTwoChoiceMenu(int box, int titleX, const char* title, const char* first, const char* second) {
    BlendedBox(box, 160, 176, 480, 272);
    Text(titleX, 180, title);
    Text(170, 212, first);
    Text(170, 244, second);
    DrawNumberedImage(kCursor, 130, 176 + 32 * CurrentRow(gStageMenu));
}

void DrawChangeOrder() {
    BlendedBox(kMenuBox, 96, 96, 288, 240);
    BlendedBox(kMenuBox, 96, 256, 288, 400);
    BlendedBox(kMenuBox, 352, 96, 544, 416);
    SetUpFont(20, 0, 2);
    Text(96, 96, "NOW ORDER");
    Text(96, 256, "NEW ORDER");
    Text(354, 384, "CHOICE OK!!");
    for (int k = 1; k <= 3; ++k) {
        const int c = gGame.party.slot[k];
        if (c >= 1 && c <= 8) DrawNumberedImage(kIconBase + c, 96, 128 + 32 * (k - 1));
    }
    for (int k = 1; k <= 3; ++k) {
        const int c = gStage.picks[k];
        if (c >= 1 && c <= 8) DrawNumberedImage(kIconBase + c, 96, 288 + 32 * (k - 1));
    }
    for (int i = 1; i <= 8; ++i) {
        const int y = 96 + 32 * (i - 1);
        DrawNumberedImage(kIconBase + i, 352, y);
        if (CharacterTable.hitPoints[i] <= 0) DrawNumberedImage(kIconCross, 352, y);
        Text(384, y, kCharacterNames[i]);
    }
    if (gStage.nextPick < 4) {
        DrawNumberedImage(kCursor, 320, 32 * (CurrentRow(gStageMenu) + 2));
    } else {
        DrawNumberedImage(kCursor, 320, 384);
    }
}

void ClearPicks() {
    for (int k = 0; k < 4; ++k) gStage.picks[k] = 0;
    gStage.nextPick = 1;
}

bool AlreadyPicked(int c) {
    for (int k = 1; k <= 3; ++k) {
        if (gStage.picks[k] == c) return true;
    }
    return false;
}

void ChangeOrderZ() {
    if (gStage.nextPick >= 1 && gStage.nextPick < 4) {
        const int c = CurrentRow(gStageMenu);
        if (c >= 1 && c <= 8 && !AlreadyPicked(c) && CharacterHitPoints(c) > 0) {
            gStage.picks[gStage.nextPick] = c;
            ++gStage.nextPick;
        }
    } else if (gStage.nextPick == 4) {
        for (int k = 1; k <= 3; ++k) gGame.party.slot[k] = gStage.picks[k];
        MenuPop(gStageMenu);
    }
}

void PauseZ() {
    if (!TakeEdge(kKeyZ)) return;
    KeyLatch(kKeyZ) = 1;
    const int row = CurrentRow(gStageMenu);
    switch (CurrentId(gStageMenu)) {
    case kIdPause:
        if (row == 1) {
            ClearPicks();
            MenuPush(gStageMenu, kIdChangeOrder, StageMenuRows(kIdChangeOrder), 1);
        } else if (row == 2) {
            MenuPush(gStageMenu, kIdEndGame, StageMenuRows(kIdEndGame), 1);
        }
        break;
    case kIdChangeOrder:
        ChangeOrderZ();
        break;
    case kIdEndGame:
        if (row == 1) {
            CurrentScene = kSceneTitle;
            gStage.leaveFlag = 1;
        } else if (row == 2) {
            MenuPop(gStageMenu);
        }
        break;
    default:
        break;
    }
}

void PauseX() {
    if (!TakeEdge(kKeyX)) return;
    const int id = CurrentId(gStageMenu);
    if (id == kIdPause) {
        gStage.pauseFlag = 0; // the latch stays clear here
        return;
    }
    KeyLatch(kKeyX) = 1;
    if (id == kIdChangeOrder && gStage.nextPick > 1 && gStage.nextPick <= 4) {
        --gStage.nextPick;
        gStage.picks[gStage.nextPick] = 0;
    } else if (id == kIdChangeOrder || id == kIdEndGame) {
        MenuPop(gStageMenu);
    }
}

void PauseSpace() {
    if (!TakeEdge(kKeySpace)) return;
    KeyLatch(kKeySpace) = 1;
    gStage.pauseFlag = 0;
}

} // namespace

void MenuPush(MenuStack& menu, int id, int rowCount, int columnCount) {
    MenuReset(menu, menu.level + 1, id, rowCount, columnCount);
}

void MenuPop(MenuStack& menu) {
    if (menu.level > 0 && menu.level < kMenuLevels) --menu.level;
}

void MenuReset(MenuStack& menu, int level, int id, int rowCount, int columnCount) {
    if (level < 0 || level >= kMenuLevels) return;
    menu.level = level;
    menu.id[level] = id;
    menu.row[level] = 1;
    menu.column[level] = 1;
    menu.rowCount[level] = rowCount;
    menu.columnCount[level] = columnCount;
}

void MenuMoveCursorKey(MenuStack& menu, int key) {
    if (!TakeEdge(key)) return;
    KeyLatch(key) = 1;
    if (!LevelValid(menu)) return;
    const int l = menu.level;
    switch (key) {
    case kKeyDown:
        if (++menu.row[l] > menu.rowCount[l]) menu.row[l] = 1;
        break;
    case kKeyUp:
        if (--menu.row[l] < 1) menu.row[l] = menu.rowCount[l];
        break;
    case kKeyRight:
        if (++menu.column[l] > menu.columnCount[l]) menu.column[l] = 1;
        break;
    case kKeyLeft:
        if (--menu.column[l] < 1) menu.column[l] = menu.columnCount[l];
        break;
    default:
        break;
    }
}

void MenuMoveCursor(MenuStack& menu) {
    MenuMoveCursorKey(menu, kKeyDown);
    MenuMoveCursorKey(menu, kKeyLeft);
    MenuMoveCursorKey(menu, kKeyUp);
    MenuMoveCursorKey(menu, kKeyRight);
}

int StageMenuRows(int id) {
    switch (id) {
    case kIdPause:
        return 2;
    case kIdChangeOrder:
        return 8;
    case kIdEndGame:
        return 2;
    default:
        return 0;
    }
}

void DrawStageMenus() {
    if (gStage.pauseFlag == 1) {
        SetUpFont(24, 0, 2);
        switch (CurrentId(gStageMenu)) {
        case kIdPause:
            DrawTwoChoiceMenu(kMenuBox, 288, "PAUSE", "CHAGE ORDER", "EXIT GAME");
            break;
        case kIdEndGame:
            DrawTwoChoiceMenu(kMenuBox, 256, "END GAME?", "YES", "NO");
            break;
        case kIdChangeOrder:
            DrawChangeOrder();
            break;
        default:
            break;
        }
    }
    if (gStage.continueFlag == 1) {
        SetUpFont(24, 0, 2);
        DrawTwoChoiceMenu(kContinueBox, 250, "CONTINUE?", "YES", "NO");
    }
}

void HandlePauseMenuInput() {
    PauseZ();
    PauseX();
    PauseSpace();
    MenuMoveCursor(gStageMenu);
}

void HandleContinueMenuInput() {
    if (TakeEdge(kKeyZ)) {
        KeyLatch(kKeyZ) = 1;
        const int row = CurrentRow(gStageMenu);
        if (row == 1) {
            ContinueStage();
        } else if (row == 2) {
            CurrentScene = kSceneTitle;
            gStage.leaveFlag = 1;
        }
    }
    MenuMoveCursorKey(gStageMenu, kKeyDown);
    MenuMoveCursorKey(gStageMenu, kKeyUp);
}
