#include "game/dialogue.h"

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/key_table.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

namespace {

constexpr int kTextSize = 16;
constexpr int kTextType = 2;

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void DrawWindowText(const ScriptLineSlots& slots) {
    SetUpFont(kTextSize, 0, kTextType);
    for (int i = 0; i < kScriptLineSlots; ++i) DrawWhiteText(200, 200 + 20 * i, slots.line[i]);
}

void RunDialogueWindow(const char* text, int face, bool overBackdrop) {
    ScriptLineSlots slots;
    SplitScriptLine(text, &slots);
    // A Z still held from the previous line must not advance this one.
    KeyLatch(kKeyZ) = 1;
    const auto draw = [&] {
        SetRunWhileInactive(0);
        BeginFrame();
        ScreenModeScope screen;
        if (overBackdrop) DrawNumberedImageStretched(kImageBackdrop, 1, 0, 0, kScreenWidth, kScreenHeight);
        DrawNumberedImage(kImageDialogueWindow, 80, 176);
        DrawNumberedImage(face, 104, 200);
        DrawWindowText(slots);
    };
    for (;;) {
        if (!RunSceneFrame(draw, NoUpdate)) return;
        bool advance = TakeKeyPress(kKeyZ);
        // Holding X runs through a scene one line per frame.
        if (KeyHeldClearingLatch(kKeyX)) advance = true;
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            QuitFlag = 1;
        }
        if (advance) return;
    }
}

} // namespace

void SplitScriptLine(const char* text, ScriptLineSlots* slots) {
    for (int i = 0; i < kScriptLineSlots; ++i)
        for (int j = 0; j <= kScriptPartBytes; ++j) slots->line[i][j] = '\0';
    if (text == nullptr) return;

    int slot = 0;
    int position = 0;
    bool trailExpected = false; // the byte stored last opened a two-byte character
    // Half a character would draw as garbage: a slot never ends on a lead byte whose trail is missing.
    auto closeSlot = [&]() {
        if (trailExpected) slots->line[slot][position - 1] = '\0';
        trailExpected = false;
    };
    for (const char* p = text;; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte == '\0') {
            closeSlot();
            return;
        }
        if (byte == ';') { // never a trail byte in code page 932
            closeSlot();
            // The window has four lines; what a caller puts after them is not shown.
            if (++slot == kScriptLineSlots) return;
            position = 0;
            continue;
        }
        slots->line[slot][position++] = static_cast<char>(byte);
        trailExpected = trailExpected ? false : IsLeadByte(byte);
        if (position == kScriptPartBytes) {
            closeSlot();
            return;
        }
    }
}

void ShowDialogueLine(const char* text, int face) {
    RunDialogueWindow(text, face, false);
}

void ShowDialogueLineOverBackdrop(const char* text, int face) {
    RunDialogueWindow(text, face, true);
}

int DrawCommentBubble(const char* text, int face) {
    ScriptLineSlots slots;
    SplitScriptLine(text, &slots);
    ScreenModeScope screen;
    DrawBlendedBox(kImageMenuBox, 80, 416, 512, 48);
    DrawNumberedImage(face, 16, 384);
    SetUpFont(kTextSize, 0, kTextType);
    DrawWhiteText(112, 420, slots.line[0]);
    return DrawWhiteText(112, 440, slots.line[1]);
}
