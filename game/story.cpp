#include "game/story.h"

#include "game/dialogue.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/random_numbers.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/story_text.h"

namespace {

// The comment that stays until something else clears the queue.
constexpr int kLastingCommentId = 1;
// The sponsor's gift pays once, in the comment's first frame.
constexpr int kSponsorGiftCommentId = 101;
constexpr int kSponsorGift = 1000;

static_assert(sizeof(StageState::CommentQueue) / sizeof(int) == kCommentQueueLength, "queue length");

void ShowScript(const ScriptEntry* script, int count) {
    for (int i = 0; i < count; ++i) ShowDialogueLine(script[i].text, script[i].face);
}

void ShowScriptOverBackdrop(const ScriptEntry* script, int count) {
    for (int i = 0; i < count; ++i) ShowDialogueLineOverBackdrop(script[i].text, script[i].face);
}

} // namespace

void PlayOpeningStory() {
    PlayMusicTrack(kMusicStory);
    ShowScript(kOpeningScript, kOpeningLines);
}

void PlayTimeOverScene() {
    PlayMusicTrack(kMusicStory);
    if (NextRandomNumber() % 2 == 0)
        ShowScriptOverBackdrop(kTimeOverScriptA, kTimeOverLinesA);
    else
        ShowScriptOverBackdrop(kTimeOverScriptB, kTimeOverLinesB);
    ShowDialogueLine(kGameOverPause, kFaceNone);
    ShowDialogueLine(kGameOverMessage, kFaceNone);
    CurrentScene = kSceneTitle;
}

void PlayEndingAndStaffRoll() {
    PlayMusicTrack(kMusicStory);
    ShowScript(kEndingScript, kEndingLines);
    ShowDialogueLine(kToBeContinued, kFaceNone);
    CurrentScene = kSceneTitle;
    for (const char* page : kStaffRoll) ShowDialogueLine(page, kFaceNone);
    ShowDialogueLine(gStage.difficulty == kDifficultyHardest ? kClosingMessageHardest : kClosingMessageNormal,
                     kFaceNone);
}

void ShowCommentary(int id) {
    // A paused stage draws without updating, so the comment's first frame can be drawn many times
    // over. The gift is held back after paying until the comment is drawn at any other frame of the
    // counter, or the queue is cleared or moves on.
    if (gStage.commentFrames != 1) gStage.sponsorGiftPaid = 0;
    const CommentEntry* entry = FindCommentEntry(id);
    if (entry == nullptr) return;
    DrawCommentBubble(entry->text, entry->face);
    if (id == kSponsorGiftCommentId && gStage.commentFrames == 1 && gStage.sponsorGiftPaid == 0) {
        gGame.player.money += kSponsorGift;
        gStage.sponsorGiftPaid = 1;
    }
    if (id != kLastingCommentId) AdvanceCommentaryQueue();
}

void AdvanceCommentaryQueue() {
    if (gStage.commentFrames != kCommentShowFrames) return;
    gStage.commentFrames = 0;
    gStage.sponsorGiftPaid = 0; // the next comment is a showing of its own
    for (int i = 0; i + 1 < kCommentQueueLength; ++i) gStage.CommentQueue[i] = gStage.CommentQueue[i + 1];
    gStage.CommentQueue[kCommentQueueLength - 1] = 0;
}
