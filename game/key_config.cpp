#include "game/key_config.h"

#include <cstdio>

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/key_table.h"
#include "game/save_file.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_input.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

namespace {

constexpr int kRows = 5;    // Z, X, C, A, SPACE
constexpr int kExitRow = 6; // cursor rows count from 1
constexpr int kFirstButtonBit = 4;
constexpr int kLastButtonBit = 19; // button 16

// The screen's rows as button-setting indices.
constexpr int kRowSetting[kRows] = {kKeyZ, kKeyX, kKeyC, kKeyA, kKeySpace};
const char* const kRowName[kRows + 1] = {"Z KEY BUTTON", "X KEY BUTTON",     "C KEY BUTTON",
                                         "A KEY BUTTON", "SPACE KEY BUTTON", "EXIT"};

void DrawKeyConfigFrame(const int* working, int cursor) {
    BeginFrame();
    DrawScrollingBackground();
    DrawBlendedBox(kImageMenuBox, 160, 240, 320, 30);
    DrawBlendedBox(kImageMenuBox, 160, 280, 320, 150);
    // Face and type stay as the title's mode menu left them.
    DrawWhiteText(250, 244, "KEY SETTING");
    SetDefaultFontSize(24);
    SetDefaultFontWeight(6);
    for (int i = 0; i <= kRows; ++i) DrawWhiteText(170, 284 + 30 * i, kRowName[i]);
    DrawNumberedImage(kImageCursor, 130, 250 + 30 * cursor);
    // Shown as the button number counting from 1.
    for (int i = 0; i < kRows; ++i) DrawFormattedText(420, 284 + 30 * i, WhiteColor(), "%d", working[i] - 4);
}

// The highest pad button held gives the row its setting; a row that held that setting takes the
// row's old one, so no two rows end up sharing a button by this screen's doing.
void CaptureButton(int* working, int row) {
    const unsigned bits = static_cast<unsigned>(ReadJoypadBits(1));
    int setting = 0;
    for (int b = kLastButtonBit; b >= kFirstButtonBit; --b) {
        if ((bits >> b) & 1u) {
            setting = b + 1;
            break;
        }
    }
    if (setting == 0) return;
    const int old = working[row];
    working[row] = setting;
    for (int i = 0; i < kRows; ++i)
        if (i != row && working[i] == setting) working[i] = old;
}

void ApplyAndSave(const int* working) {
    for (int i = 0; i < kRows; ++i) ButtonSetting(kRowSetting[i]) = working[i];
    // Only an existing save file is updated: a missing one is not created.
    WriteSaveData(kSaveFileName);
}

} // namespace

int RunKeyConfig() {
    int working[kRows];
    for (int i = 0; i < kRows; ++i) working[i] = ButtonSetting(kRowSetting[i]);
    int cursor = 1;
    bool leave = false;
    while (!leave) {
        if (!RunSceneFrame([&] { DrawKeyConfigFrame(working, cursor); }, NoUpdate)) break;

        if (KeyLatch(kKeyZ) == 0 && cursor <= kRows) CaptureButton(working, cursor - 1);

        // Z and X act only on EXIT and are latched only when they act.
        if (KeyEdge(kKeyZ) && cursor == kExitRow) {
            KeyLatch(kKeyZ) = 1;
            ApplyAndSave(working);
            leave = true;
        }
        if (KeyEdge(kKeyX) && cursor == kExitRow) {
            KeyLatch(kKeyX) = 1;
            leave = true;
        }
        if (TakeKeyPress(kKeyDown) && ++cursor > kExitRow) cursor = 1;
        if (TakeKeyPress(kKeyUp) && --cursor < 1) cursor = kExitRow;
        if (KeyHeld(kKeyEsc) != 0) {
            CurrentScene = kSceneEnd;
            QuitFlag = 1;
        }
    }
    return 0;
}
