/*
 * Keeps the eleven keys' held states, latches and pad settings in column 1 of KeyTable. PollInput
 * reads joypad 1 on each call. A button key counts as held when its keyboard code is down or every
 * bit of its setting's pad mask is set. Esc reads the keyboard only, and each arrow takes either
 * source. PollInput never touches the latches: only the edge helpers read and set them.
 */
#include "game/key_table.h"

#include "platform/media/kit_input.h"

int KeyTable[28][5];
int gPadBits = 0;

namespace {

// Keyboard codes of rows 0..10 in row order.
constexpr int kKeyCodes[11] = {0x2C, 0x2D, 0x2E, 0x1E, 0x1F, 0x39, 0x01, 0xC8, 0xD0, 0xCB, 0xCD};

// Pad direction bits of the four arrows, rows 7..10 (up, down, left, right).
constexpr unsigned kArrowPadBits[4] = {1u << 3, 1u << 0, 1u << 1, 1u << 2};

constexpr int kInitialSettings[6] = {kDefaultSettingZ, kDefaultSettingX, kDefaultSettingC,
                                     kDefaultSettingA, kDefaultSettingS, kDefaultSettingSpace};

constexpr int kPadButtonKeys = 6; // Z, X, C, A, S, SPACE
constexpr int kArrowRow = kKeyUp;

} // namespace

unsigned PadMaskForSetting(int setting) {
    // A setting s stands for pad bit s - 1, so the default 5 gives 1u << 4, the lowest button bit
    // the key screen accepts.
    if (setting >= 2 && setting <= 32) return 1u << (setting - 1);
    if (setting == 1 || setting < 0) return 1u;
    return 0u;
}

bool KeyEdge(int key) {
    if (KeyHeld(key) == 0) {
        KeyLatch(key) = 0;
        return false;
    }
    // Held with the latch still set means this press has already acted.
    return KeyLatch(key) == 0;
}

bool TakeKeyPress(int key) {
    if (!KeyEdge(key)) return false;
    KeyLatch(key) = 1;
    return true;
}

bool KeyHeldClearingLatch(int key) {
    if (KeyHeld(key) != 0) return true;
    KeyLatch(key) = 0;
    return false;
}

void LatchArrows() {
    KeyLatch(kKeyDown) = 1;
    KeyLatch(kKeyLeft) = 1;
    KeyLatch(kKeyUp) = 1;
    KeyLatch(kKeyRight) = 1;
}

void InitInputTable() {
    for (int column = 0; column < 5; ++column) {
        // Held states and latches start at 0 in every column, and the six settings take their
        // defaults.
        for (int row = 0; row < kSettingZ; ++row) KeyTable[row][column] = 0;
        for (int i = 0; i < kPadButtonKeys; ++i) KeyTable[kSettingZ + i][column] = kInitialSettings[i];
    }
}

int PollInput() {
    gPadBits = ReadJoypadBits(1);
    const unsigned pad = static_cast<unsigned>(gPadBits);

    for (int key = 0; key < kPadButtonKeys; ++key) {
        int held = 0;
        if (IsKeyDown(kKeyCodes[key]) == 1) {
            held = 1;
        } else {
            const unsigned mask = PadMaskForSetting(ButtonSetting(key));
            held = (pad & mask) == mask ? 1 : 0;
        }
        KeyHeld(key) = held;
    }

    KeyHeld(kKeyEsc) = IsKeyDown(kKeyCodes[kKeyEsc]) == 1 ? 1 : 0;

    for (int i = 0; i < 4; ++i) {
        const int key = kArrowRow + i;
        // Arrows read the pad's direction bits directly, whatever the button settings say.
        KeyHeld(key) = (IsKeyDown(kKeyCodes[key]) == 1 || (pad & kArrowPadBits[i]) != 0) ? 1 : 0;
    }
    return 0;
}
