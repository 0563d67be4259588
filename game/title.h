#pragma once
int RunTitleScene();
int RunDifficultySelect();
