// Pause, change-order, end-game and continue menus over the running stage (with the restart that
// "YES" to "CONTINUE?" makes), and the menu stack that the stage and the title both keep.
#pragma once

constexpr int kMenuLevels = 10; // levels 0..9

struct MenuStack {
    int level;
    int id[kMenuLevels];
    int row[kMenuLevels];
    int column[kMenuLevels];
    int rowCount[kMenuLevels];
    int columnCount[kMenuLevels];
};

// Push refuses at the top level (9) and pop at level 0, so the level always indexes the arrays.
void MenuPush(MenuStack& menu, int id, int rowCount, int columnCount);
void MenuPop(MenuStack& menu);
// Sets the stack to one level with the id, cursor row 1 and column 1.
void MenuReset(MenuStack& menu, int level, int id, int rowCount, int columnCount);
// One cursor move on an edge of key (kKeyDown, kKeyLeft, kKeyUp or kKeyRight), keeping its latch.
void MenuMoveCursorKey(MenuStack& menu, int key);
// Cursor moves on edges of DOWN, LEFT, UP, RIGHT, in that order.
void MenuMoveCursor(MenuStack& menu);

extern MenuStack gStageMenu;

// Rows of the stage's menu ids (kMenuPause, which the continue menu shares, kMenuChangeOrder, kMenuEndGame).
int StageMenuRows(int id);

void DrawStageMenus();
void HandlePauseMenuInput();
void HandleContinueMenuInput();

// "YES" to "CONTINUE?": a fresh state, the stage's set-up and walls again, the score the stage began
// with, and the objects that the map file places.
void ContinueStage();
