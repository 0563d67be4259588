// Every script line the story scenes and the commentary show, with the face drawn beside it.
#pragma once

struct ScriptEntry {
    const char* text; // script line: speaker first, then one to three lines of speech
    int face;         // image number of the face icon; 0 shows none
};

struct CommentEntry {
    int id;
    const char* text; // one or two lines, no speaker
    int face;
};

constexpr int kOpeningLines = 42;
constexpr int kTimeOverLinesA = 5;
constexpr int kTimeOverLinesB = 6;
constexpr int kEndingLines = 23;
constexpr int kStaffRollPages = 5;
constexpr int kCommentEntries = 75;

extern const ScriptEntry kOpeningScript[kOpeningLines];
extern const ScriptEntry kTimeOverScriptA[kTimeOverLinesA];
extern const ScriptEntry kTimeOverScriptB[kTimeOverLinesB];
extern const char kGameOverPause[]; // shown with face 0 after either time-over variant
extern const char kGameOverMessage[];
extern const ScriptEntry kEndingScript[kEndingLines];
extern const char kToBeContinued[];
extern const char* const kStaffRoll[kStaffRollPages];
extern const char kClosingMessageNormal[];  // difficulty 1 or 2
extern const char kClosingMessageHardest[]; // difficulty 3
extern const CommentEntry kCommentTable[kCommentEntries];

// The table entry of a commentary id, or null when the id has none.
const CommentEntry* FindCommentEntry(int id);
