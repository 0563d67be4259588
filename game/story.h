// The story scenes (opening, time-over, ending and staff roll) and the in-stage commentary queue.
#pragma once

constexpr int kCommentShowFrames = 120;
constexpr int kCommentQueueLength = 100;

void PlayOpeningStory();
// Ends with scene 2 (the title).
void PlayTimeOverScene();
// Ends with scene 2 (the title).
void PlayEndingAndStaffRoll();
// Draws the comment of an id for this frame; an id without a comment draws nothing and stays.
void ShowCommentary(int id);
// After a comment's 120 frames, drops the head of the queue.
void AdvanceCommentaryQueue();
