// The title screen with its mode menu, and the difficulty choice that starts a new game.
#pragma once

// Scroll of the tiled background, 0..511; the title and the difficulty screen advance it.
extern int gBackgroundScroll;
// Set by the title or the difficulty screen to end the screen after its input; cleared on return.
extern int gTitleLeaveFlag;

// Tiles the background picture over the whole screen at the current scroll (screen coordinates).
void DrawScrollingBackground();

int RunTitleScene();
int RunDifficultySelect();
