#pragma once
void ShowDialogueLine(const char* text, int face);
void ShowDialogueLineOverBackdrop(const char* text, int face);
int DrawCommentBubble(const char* text, int face);
