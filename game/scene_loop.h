// Program entry, start-up and the scene loop.
#pragma once

enum SceneNumber { kSceneStage = 1, kSceneTitle = 2, kSceneNextStage = 3, kSceneEnding = 4, kSceneEnd = 99 };

extern int CurrentScene;
extern int QuitFlag;
extern int FrameTarget;

int ProgramEntry(void* instance, void* previousInstance, char* commandLine, int showCommand);
int RunGame();

// RunGame in three steps, shared with the tests: the start-up (-1 when the kit cannot start, else 0),
// the scene loop until the window closes, a quit or scene 99, and the kit's end.
int StartUpGame();
void RunSceneLoop();
void ShutDownGame();

// The archive key string the data set's archives were made with (a build setting).
const char* ArchiveKeyString();
