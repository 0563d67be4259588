// Program entry, start-up and the scene loop.
#pragma once

enum SceneNumber { kSceneStage = 1, kSceneTitle = 2, kSceneNextStage = 3, kSceneEnding = 4, kSceneEnd = 99 };

extern int CurrentScene;
extern int QuitFlag;
extern int FrameTarget;

int ProgramEntry(void* instance, void* previousInstance, char* commandLine, int showCommand);
int RunGame();

// The archive key string the data set's archives were made with (a build setting).
const char* ArchiveKeyString();
