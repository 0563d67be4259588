// Pause, change-order, end-game and continue menus over the running stage.
#pragma once

struct MenuStack {
    int level;
    int id[10];
    int row[10];
    int column[10];
    int rowCount[10];
    int columnCount[10];
};

void MenuPush(MenuStack& menu, int id, int rowCount, int columnCount);
void MenuPop(MenuStack& menu);
// Cursor moves on edges of DOWN, LEFT, UP, RIGHT, in that order.
void MenuMoveCursor(MenuStack& menu);

extern MenuStack gStageMenu;
void DrawStageMenus();
void HandlePauseMenuInput();
void HandleContinueMenuInput();
