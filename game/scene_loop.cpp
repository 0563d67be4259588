#include "game/scene_loop.h"

#include <csignal>
#include <ctime>

#include "platform/archive/archive_key_setting.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/image_table.h"
#include "game/key_table.h"
#include "game/kit_names.h"
#include "game/random_numbers.h"
#include "game/sound_table.h"
#include "game/stage_scene.h"
#include "game/story.h"
#include "game/title.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

int CurrentScene = 0;
int QuitFlag = 0;
int FrameTarget = 0;

const char* ArchiveKeyString() {
    return kDataArchiveKeyString;
}

int StartUpGame() {
    // A write past the file size limit is to fail like any other (the save or map file stays as it was,
    // the temporary file goes) instead of ending the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // Settings recorded before the kit starts; they take effect when it creates the window and services.
    HandGameNamesToKit();
    SetWindowTitle("Quillmarch１！ Ver1.0");
    ChangeWindowMode(1);
    SetLogFileEnabled(0);
    SetArchivesEnabled(1);
    SetArchiveFileExtension("dat");
    SetArchiveKey(ArchiveKeyString());
    SetWindowIconResource(101);
    SetRunWhileInactive(0);
    if (StartKit() == -1) return -1;

    SetImageSampling(0);
    FrameTarget = CreateDrawTarget(kScreenWidth, kScreenHeight, 0);
    SetTransparentColor(0, 255, 0);
    LoadImages();
    LoadSoundEffects();
    SetDefaultFontStyle(2);
    CurrentScene = kSceneTitle;
    InitInputTable();
    SeedRandomNumbers(static_cast<unsigned>(std::time(nullptr)));
    InitPriceTable();
    ResetGameState(kResetNewGame);
    return 0;
}

void RunSceneLoop() {
    for (;;) {
        if (PumpMessages() != 0) return;
        if (QuitFlag != 0) return;
        switch (CurrentScene) {
        case kSceneStage:
            RunStageScene();
            break;
        case kSceneTitle:
            RunTitleScene();
            break;
        case kSceneNextStage:
            gStage.stage += 1;
            ResetGameState(kResetNextStage);
            CurrentScene = kSceneStage;
            break;
        case kSceneEnding:
            PlayEndingAndStaffRoll();
            break;
        case kSceneEnd:
            return;
        default:
            break;
        }
    }
}

void ShutDownGame() {
    EndKit();
}

int RunGame() {
    if (StartUpGame() != 0) return -1;
    RunSceneLoop();
    ShutDownGame();
    return 0;
}

int ProgramEntry(void* /*instance*/, void* /*previousInstance*/, char* /*commandLine*/, int /*showCommand*/) {
    return RunGame();
}
