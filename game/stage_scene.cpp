// Scene 1: one stage from its set-up until it is cleared, timed out, given up, ended with ESC or cut
// short by a closed window.
#include "game/stage_scene.h"

#include "game/collisions.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "game/key_table.h"
#include "game/map_file.h"
#include "game/object_drawing.h"
#include "game/player.h"
#include "game/player_shots.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_menus.h"
#include "game/story.h"
#include "platform/media/kit_window.h"

namespace {

constexpr int kStageClearFrames = 240;
constexpr int kDeathFrames = 60;
constexpr int kCycleLength = 300;
// Enemies act only this far from the camera.
constexpr int kActivityRangeX = 400;
constexpr int kActivityRangeY = 500;
constexpr int kCommentQueueCleared = 99; // the entry step clears the queue up to here

// Every opening of the pause or continue menu starts at the top of the stack.
void ResetStageMenu() {
    MenuReset(gStageMenu, 1, kMenuPause, StageMenuRows(kMenuPause), 1);
}

// Row and column counts of the current level, by its menu id; an id without a screen keeps its counts.
void ApplyStageMenuCounts() {
    const int level = gStageMenu.level;
    if (level < 0 || level >= kMenuLevels) return;
    const int rows = StageMenuRows(gStageMenu.id[level]);
    if (rows == 0) return;
    gStageMenu.rowCount[level] = rows;
    gStageMenu.columnCount[level] = 1;
}

void PlayStageMusic(int stage) {
    if (stage == 1 || stage == 2)
        PlayMusicTrack(kMusicStages1And2);
    else if (stage == 3 || stage == 4)
        PlayMusicTrack(kMusicStages3And4);
    else if (stage >= 5 && stage <= kLastStage)
        PlayMusicTrack(kMusicStages5To7);
}

// The last buff, when it still has time left after counting down, clears the screen of enemies and
// their bullets and ends at once.
constexpr int kClearingBuff = 7;

void CountDownBuffTimers() {
    PlayerState& p = gGame.player;
    for (int i = 0; i < kClearingBuff; ++i)
        if (p.buffTimers[i] >= 1) --p.buffTimers[i];
    if (p.buffTimers[kClearingBuff] >= 1) {
        --p.buffTimers[kClearingBuff];
        if (p.buffTimers[kClearingBuff] >= 1) {
            p.buffTimers[kClearingBuff] = 0;
            ClearEnemiesOrBullets(kClearEnemies);
            ClearEnemiesOrBullets(kClearEnemyBullets);
        }
    }
}

// Items count the updates they have lived.
void AgeItems() {
    ItemPool& items = gGame.items;
    for (int i = 0; i <= items.highWater && i < kItemSlots; ++i)
        if (items.active[i] == 1) ++items.timer[i];
}

// An arrow moves the player while held, but only once it was pressed after the last menu closed: the
// edge test without taking the latch.
void HandleArrow(int key, int direction) {
    if (KeyEdge(key)) MovePlayerAxis(direction);
}

} // namespace

void EnterStage() {
    InitWeaponTable();
    InitCharacterTable();

    gStage.leaveFlag = 0;
    gGame.player.deathTimer = 0;
    ClearCommentQueue(kCommentQueueCleared);
    gStage.frameCounter = 0;

    ResetStageMenu();

    SetDefaultPartyOrder();

    ResetGameState(kResetClearPools);
    gStage.savedScore = gGame.player.score;
    gStage.activityRangeX = kActivityRangeX;
    gStage.activityRangeY = kActivityRangeY;

    SetUpStage(gStage.stage);
    BuildWallsFromMap();
    if (gStage.stage == 1) PlayOpeningStory();
    PlayStageMusic(gStage.stage);
}

void DrawStageFrame() {
    BeginFrame();
    {
        WorldModeScope world;
        DrawMapTiles();
        DrawEffectsLayer(1);
        DrawItems();
        DrawEnemies();
        DrawPlayer();
        DrawPlayerShots();
        DrawEffectsLayer(2);
        DrawEnemyBullets();
        DrawHud();
        if (gStage.CommentQueue[0] != 0) ShowCommentary(gStage.CommentQueue[0]);
    }
    DrawBanners();
    if (gStage.pauseFlag == 1 || gStage.continueFlag == 1) DrawStageMenus();
}

void UpdateStageWorld() {
    UpdatePlayerAndCamera();
    MovePlayerShots();
    MoveEnemyBullets();
    UpdateEnemies();
    UpdateEffects();
    ResolveCollisions();

    if (gStage.stageClearCounter == 0) ++gStage.frameCounter;
    if (gStage.frameCounter == kStageFrameLimit) {
        PlayTimeOverScene();
        gStage.leaveFlag = 1;
    }
    if (gStage.CommentQueue[0] != 0) ++gStage.commentFrames;
    CountDownBuffTimers();
    AgeItems();

    PlayerState& p = gGame.player;
    if (p.cooldown > 0) --p.cooldown;
    if (p.gauge < kGaugeFull) {
        p.gauge += CharacterTable.gaugeRefill[CurrentCharacter()];
        if (p.gauge > kGaugeFull) p.gauge = kGaugeFull;
    }
}

void RunStageAlwaysSteps() {
    PlayerState& p = gGame.player;
    p.vx = 0.0;
    p.vy = 0.0;

    if (gStage.stageClearCounter >= 1) {
        if (gStage.stageClearCounter == 1) {
            ClearEnemiesOrBullets(kClearEnemies);
            ClearEnemiesOrBullets(kClearEnemyBullets);
        }
        ++gStage.stageClearCounter;
        if (gStage.stageClearCounter >= kStageClearFrames) {
            gStage.leaveFlag = 1;
            CurrentScene = gStage.stage == kLastStage ? kSceneEnding : kSceneNextStage;
        }
    }

    if (CharacterHitPoints(CurrentCharacter()) <= 0 && gStage.continueFlag == 0) {
        ++p.deathTimer;
        if (p.deathTimer >= kDeathFrames) {
            p.deathTimer = 0;
            if (SwitchToNextCharacter() == 1) {
                KeyLatch(kKeyZ) = 1;
                LatchArrows();
                gStage.continueFlag = 1;
                ResetStageMenu();
            }
        }
    }

    ++gStage.cycleCounter;
    if (gStage.cycleCounter >= kCycleLength) gStage.cycleCounter = 0;
}

void HandleStagePlayInput() {
    PlayerState& p = gGame.player;
    const int c = CurrentCharacter();

    // The special shot goes first; its cooldown keeps Z from firing in the same frame.
    if (KeyHeldClearingLatch(kKeyC)) {
        if (p.gauge >= 1) p.gauge -= CharacterTable.gaugeCost[c];
        if (p.cooldown == 0 && p.gauge >= 1) FirePlayerShot(CharacterTable.specialShotType[c]);
    }
    if (KeyHeld(kKeyZ) == 1 && p.cooldown == 0) FirePlayerShot(CharacterTable.normalShotType[c]);

    p.aimLock = KeyHeld(kKeyX) == 1 ? 1 : 0;

    if (TakeKeyPress(kKeyA)) {
        PartyOrder& party = gGame.party;
        for (int k = 0; k < kPartySize; ++k) {
            party.current = party.current >= kPartySize || party.current < 1 ? 1 : party.current + 1;
            if (CharacterHitPoints(party.slot[party.current]) >= 1) break;
        }
    }

    if (TakeKeyPress(kKeySpace)) {
        LatchArrows();
        gStage.pauseFlag = 1;
        ResetStageMenu();
    }

    HandleArrow(kKeyDown, kMoveDown);
    HandleArrow(kKeyLeft, kMoveLeft);
    HandleArrow(kKeyUp, kMoveUp);
    HandleArrow(kKeyRight, kMoveRight);
}

int RunStageFrame() {
    const bool running = RunSceneFrame(DrawStageFrame, [] {
        if (gStage.pauseFlag == 0 && gStage.continueFlag == 0) UpdateStageWorld();
        RunStageAlwaysSteps();
        ApplyStageMenuCounts();
    });
    if (!running) return 1;
    if (gStage.pauseFlag == 1) {
        HandlePauseMenuInput();
    } else if (gStage.continueFlag == 1) {
        HandleContinueMenuInput();
    } else if (gGame.player.deathTimer != 0) {
        return 0; // a falling character takes no input, not even ESC
    } else {
        HandleStagePlayInput();
    }

    if (KeyHeld(kKeyEsc) == 1) {
        gStage.leaveFlag = 1;
        CurrentScene = kSceneEnd;
        return 1;
    }
    return 0;
}

int RunStageScene() {
    EnterStage();
    while (gStage.leaveFlag == 0) {
        if (RunStageFrame() != 0) break;
    }
    return 0;
}
