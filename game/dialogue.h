// Modal dialogue windows (a face icon and up to four lines) and the in-stage comment bubble.
#pragma once

// A script line is code page 932 text of up to four parts separated by ';', each one line of a window.
constexpr int kScriptLineSlots = 4;
constexpr int kScriptPartBytes = 50; // a part shows at most this many bytes

struct ScriptLineSlots {
    char line[kScriptLineSlots][kScriptPartBytes + 1]; // always NUL-terminated
};

// Fills the four line slots from a script line. A part of 50 bytes or more keeps its first 50 bytes and
// ends the text; parts beyond the fourth are not shown; a two-byte character that the cut (or the text's
// end) splits is left out rather than shown half. A null text gives four empty slots.
void SplitScriptLine(const char* text, ScriptLineSlots* slots);

// Modal windows: return when the player asks for the next line (a Z press, or X held), when ESC is held
// (scene 99 and the quit flag), when the quit flag is already set, or when the window has been closed.
void ShowDialogueLine(const char* text, int face);
void ShowDialogueLineOverBackdrop(const char* text, int face);
// Draws the first two lines and the face in a bubble at the bottom of the current draw target.
int DrawCommentBubble(const char* text, int face);
