// The title screen with its mode menu, and the difficulty choice that starts a new game.
#pragma once

// Set by the title or the difficulty screen to end the screen after its input; cleared on return.
extern int gTitleLeaveFlag;

int RunTitleScene();
int RunDifficultySelect();
