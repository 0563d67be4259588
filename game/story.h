#pragma once
void PlayOpeningStory();
void PlayTimeOverScene();
void PlayEndingAndStaffRoll();
void ShowCommentary(int id);
void AdvanceCommentaryQueue();
