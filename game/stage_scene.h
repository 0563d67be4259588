// The stage scene: the set-up at every entry and the frame of a running stage.
#pragma once

// Scene 1 of the scene loop; plays the current stage until it is left. Always returns 0.
int RunStageScene();

// The steps of a stage, exposed so that tests and benchmarks can drive them.
void EnterStage(); // everything a stage does before its first frame, the opening story and music included
// One frame: draw, present, update, input. Returns 1 when the scene must return at once (closed window,
// quit flag, ESC), else 0; the caller also ends the scene when the leave flag is set.
int RunStageFrame();
void DrawStageFrame();       // the frame's drawing into the frame target, menus included
void UpdateStageWorld();     // the world update that pause and the continue menu hold back
void RunStageAlwaysSteps();  // velocities, stage clear, death timer and party switch, cycle counter
void HandleStagePlayInput(); // firing, aim lock, A, SPACE and the arrows
