// Menus lying over the frozen stage: the pause menu with its change-order screen and end-game
// question, and the continue menu with the restart of the stage behind its "YES". Also the menu stack
// both the stage and the title keep.
#include "game/stage_menus.h"

#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/key_table.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/scene_loop.h"

#include "platform/media/kit_draw.h"
#include "platform/media/kit_text.h"

// The entry at the current level picks which menu is drawn and takes the keys; rows and columns
// count from 1.
MenuStack gStageMenu;

namespace {

// Indexed by character id like CharacterTable, so entry 0 stays blank.
const char* const kCharacterNames[9] = {"",        "Tessaly", "Brumwen", "Fenlow", "Ortansa",
                                        "Velisse", "Caddow",  "Pimbrel", "Ilvane"};

bool LevelValid(const MenuStack& menu) {
    return menu.level >= 0 && menu.level < kMenuLevels;
}

// Both give 0 when the level is out of range, so a bad level never indexes the arrays.
int CurrentId(const MenuStack& menu) {
    return LevelValid(menu) ? menu.id[menu.level] : 0;
}
int CurrentRow(const MenuStack& menu) {
    return LevelValid(menu) ? menu.row[menu.level] : 0;
}

void DrawTwoChoiceMenu(int box, int titleX, const char* title, const char* first, const char* second) {
    DrawBlendedBox(box, 160, 176, 320, 96);
    DrawWhiteText(titleX, 180, title);
    DrawWhiteText(170, 212, first);
    DrawWhiteText(170, 244, second);
    // Cursor y = 176 + 32 × row: row 1 gives 208 and row 2 gives 240, beside the two choices at
    // 212 and 244.
    DrawNumberedImage(kImageCursor, 130, 176 + 32 * CurrentRow(gStageMenu));
}

void DrawChangeOrder() {
    DrawBlendedBox(kImageMenuBox, 96, 96, 192, 144);
    DrawBlendedBox(kImageMenuBox, 96, 256, 192, 144);
    DrawBlendedBox(kImageMenuBox, 352, 96, 192, 320);
    SetUpFont(20, 0, 2);
    DrawWhiteText(96, 96, "NOW ORDER");
    DrawWhiteText(96, 256, "NEW ORDER");
    DrawWhiteText(354, 384, "CHOICE OK!!");
    for (int k = 1; k <= kPartySize; ++k) {
        const int c = gGame.party.slot[k];
        if (IsCharacterId(c)) DrawNumberedImage(kImageCharacterIconBase + c, 96, 128 + 32 * (k - 1));
    }
    for (int k = 1; k <= kPartySize; ++k) {
        const int c = gStage.picks[k];
        if (IsCharacterId(c)) DrawNumberedImage(kImageCharacterIconBase + c, 96, 288 + 32 * (k - 1));
    }
    for (int i = 1; i <= kCharacterCount; ++i) {
        const int y = 96 + 32 * (i - 1);
        DrawNumberedImage(kImageCharacterIconBase + i, 352, y);
        // The cross marks characters with no hit points left; ChangeOrderZ refuses to pick them.
        if (CharacterTable.hitPoints[i] <= 0) DrawNumberedImage(kImageCharacterIconCross, 352, y);
        DrawWhiteText(384, y, kCharacterNames[i]);
    }
    // Row r puts the cursor at y = 32 × (r + 2), so row 1 lands at 96 beside the first name. Once
    // every slot is picked, it rests at 384 beside "CHOICE OK!!".
    if (gStage.nextPick <= kPartySize) {
        DrawNumberedImage(kImageCursor, 320, 32 * (CurrentRow(gStageMenu) + 2));
    } else {
        DrawNumberedImage(kImageCursor, 320, 384);
    }
}

void ClearPicks() {
    for (int k = 0; k < 4; ++k) gStage.picks[k] = 0;
    // Picking starts again from the first slot.
    gStage.nextPick = 1;
}

bool AlreadyPicked(int c) {
    for (int k = 1; k <= kPartySize; ++k) {
        if (gStage.picks[k] == c) return true;
    }
    return false;
}

void ChangeOrderZ() {
    if (gStage.nextPick >= 1 && gStage.nextPick <= kPartySize) {
        // The row is taken as the character id, since rows 1..8 stand beside characters 1..8.
        const int c = CurrentRow(gStageMenu);
        if (IsCharacterId(c) && !AlreadyPicked(c) && CharacterHitPoints(c) > 0) {
            gStage.picks[gStage.nextPick] = c;
            ++gStage.nextPick;
        }
    } else if (gStage.nextPick == kPartySize + 1) {
        for (int k = 1; k <= kPartySize; ++k) gGame.party.slot[k] = gStage.picks[k];
        MenuPop(gStageMenu);
    }
}

void PauseZ() {
    if (!TakeKeyPress(kKeyZ)) return;
    const int row = CurrentRow(gStageMenu);
    switch (CurrentId(gStageMenu)) {
    case kMenuPause:
        // Change order starts from empty picks, with a row for each of the eight characters.
        if (row == 1) {
            ClearPicks();
            MenuPush(gStageMenu, kMenuChangeOrder, StageMenuRows(kMenuChangeOrder), 1);
        } else if (row == 2) {
            MenuPush(gStageMenu, kMenuEndGame, StageMenuRows(kMenuEndGame), 1);
        }
        break;
    case kMenuChangeOrder:
        ChangeOrderZ();
        break;
    case kMenuEndGame:
        // YES sends the game to the title and sets the flag to leave the stage; NO goes back to
        // the pause menu.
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
    if (!KeyEdge(kKeyX)) return;
    const int id = CurrentId(gStageMenu);
    // X on the pause menu itself closes the pause; on the menus above it, X sets the latch first.
    if (id == kMenuPause) {
        gStage.pauseFlag = 0; // the latch stays clear here
        return;
    }
    KeyLatch(kKeyX) = 1;
    // In change order, X takes back the last pick while there is one. Example: after two picks
    // nextPick is 3, and X clears picks[2] and sets nextPick to 2. With no picks yet, X leaves
    // change order.
    if (id == kMenuChangeOrder && gStage.nextPick > 1 && gStage.nextPick <= 4) {
        --gStage.nextPick;
        gStage.picks[gStage.nextPick] = 0;
    } else if (id == kMenuChangeOrder || id == kMenuEndGame) {
        MenuPop(gStageMenu);
    }
}

// A map's objects-layer value v stands for kind v + 100. Only values whose kind exists place anything;
// the range is checked before the sum so that no value can overflow it.
int MapObjectKindToSpawn(int v) {
    // Example: v = 3 gives kind 103, which is placed only when 103 lies in one of the two ranges.
    if (v < -99 || v > 5) return 0;
    const int kind = v + 100;
    return (kind >= kKindMinion && kind <= kKindHeavyMinion) || (kind >= kKindSpawner && kind <= kKindGoal)
               ? kind
               : 0;
}

void PauseSpace() {
    if (!TakeKeyPress(kKeySpace)) return;
    // Space ends the pause from any menu level, and picks that were not confirmed are not applied.
    gStage.pauseFlag = 0;
}

} // namespace

void MenuPush(MenuStack& menu, int id, int rowCount, int columnCount) {
    // At the top level MenuReset ignores the push, and the menu stays as it was.
    MenuReset(menu, menu.level + 1, id, rowCount, columnCount);
}

void MenuPop(MenuStack& menu) {
    // Never goes below level 0.
    if (menu.level > 0 && menu.level < kMenuLevels) --menu.level;
}

void MenuReset(MenuStack& menu, int level, int id, int rowCount, int columnCount) {
    // An out-of-range level changes nothing.
    if (level < 0 || level >= kMenuLevels) return;
    menu.level = level;
    menu.id[level] = id;
    menu.row[level] = 1;
    menu.column[level] = 1;
    menu.rowCount[level] = rowCount;
    menu.columnCount[level] = columnCount;
}

void MenuMoveCursorKey(MenuStack& menu, int key) {
    if (!TakeKeyPress(key)) return;
    if (!LevelValid(menu)) return;
    const int l = menu.level;
    switch (key) {
    case kKeyDown:
        // Moves wrap: with two rows, down from row 2 goes to row 1, and up from row 1 goes to row
        // 2.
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
    // All four directions are tried on each call.
    MenuMoveCursorKey(menu, kKeyDown);
    MenuMoveCursorKey(menu, kKeyLeft);
    MenuMoveCursorKey(menu, kKeyUp);
    MenuMoveCursorKey(menu, kKeyRight);
}

int StageMenuRows(int id) {
    switch (id) {
    case kMenuPause:
        return 2;
    case kMenuChangeOrder:
        // One row for each of the eight characters; an unknown id gives 0.
        return 8;
    case kMenuEndGame:
        return 2;
    default:
        return 0;
    }
}

void DrawStageMenus() {
    if (gStage.pauseFlag == 1) {
        SetUpFont(24, 0, 2);
        switch (CurrentId(gStageMenu)) {
        case kMenuPause:
            DrawTwoChoiceMenu(kImageMenuBox, 288, "PAUSE", "CHAGE ORDER", "EXIT GAME");
            break;
        case kMenuEndGame:
            DrawTwoChoiceMenu(kImageMenuBox, 256, "END GAME?", "YES", "NO");
            break;
        case kMenuChangeOrder:
            DrawChangeOrder();
            break;
        default:
            break;
        }
    }
    // Checked apart from the pause, so both menus are drawn when both flags are 1.
    if (gStage.continueFlag == 1) {
        SetUpFont(24, 0, 2);
        DrawTwoChoiceMenu(kImageContinueBox, 250, "CONTINUE?", "YES", "NO");
    }
}

void HandlePauseMenuInput() {
    // Selection runs before the cursor moves, so Z acts on the row drawn last.
    PauseZ();
    PauseX();
    PauseSpace();
    MenuMoveCursor(gStageMenu);
}

void HandleContinueMenuInput() {
    if (TakeKeyPress(kKeyZ)) {
        const int row = CurrentRow(gStageMenu);
        if (row == 1) {
            ContinueStage();
        } else if (row == 2) {
            CurrentScene = kSceneTitle;
            gStage.leaveFlag = 1;
        }
    }
    // The continue menu takes only Z and up/down.
    MenuMoveCursorKey(gStageMenu, kKeyDown);
    MenuMoveCursorKey(gStageMenu, kKeyUp);
}

void ContinueStage() {
    ResetGameState(kResetContinue);
    SetUpStage(gStage.stage);
    BuildWallsFromMap();
    // Set after the reset and stage setup, so the saved score replaces whatever they left.
    gGame.player.score = gStage.savedScore;

    // The objects layer is read only here; a value that names no kind places nothing.
    for (int c = 0; c < kMapLayerSize; ++c) {
        for (int r = 0; r < kMapLayerSize; ++r) {
            const int kind = MapObjectKindToSpawn(MapLayers.objects[c][r]);
            // Column c gives x and row r gives y. Example: c = 0, r = 2 places at (64, 128).
            if (kind != 0) SpawnEnemyKind(32.0 * c + 64, 32.0 * r + 64, 0, kRoleNone, kind);
        }
    }
}
