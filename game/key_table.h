// The eleven keys: held states, edge latches and pad-button settings.
#pragma once

enum KeyRow {
    kKeyZ = 0,
    kKeyX,
    kKeyC,
    kKeyA,
    kKeyS,
    kKeySpace,
    kKeyEsc,
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kLatchZ = 11,
    kLatchX,
    kLatchC,
    kLatchA,
    kLatchS,
    kLatchSpace,
    kLatchEsc,
    kLatchUp,
    kLatchDown,
    kLatchLeft,
    kLatchRight,
    kSettingZ = 22,
    kSettingX,
    kSettingC,
    kSettingA,
    kSettingS,
    kSettingSpace
};

extern int KeyTable[28][5];
extern int gPadBits;

// The button settings at start-up: pad buttons 1, 2, 3 (and 3 again for A and S) and 4, stored as the
// pad bit number + 1.
enum DefaultButtonSetting : int {
    kDefaultSettingZ = 5,
    kDefaultSettingX = 6,
    kDefaultSettingC = 7,
    kDefaultSettingA = 7,
    kDefaultSettingS = 7,
    kDefaultSettingSpace = 8,
};

// Held state and latch of a key row 0..10 (column 1 is the only one in use).
inline int& KeyHeld(int key) {
    return KeyTable[key][1];
}
inline int& KeyLatch(int key) {
    return KeyTable[key + 11][1];
}
inline int& ButtonSetting(int i) {
    return KeyTable[kSettingZ + i][1];
} // i: 0 Z .. 5 SPACE

// The edge of a key: true when it is held with its latch clear. A key that is not held clears its latch,
// so that the next press counts. The latch is left as it is: the caller sets it when the press acts.
bool KeyEdge(int key);
// Acts once per press: KeyEdge, and a press found sets the latch.
bool TakeKeyPress(int key);
// The held state for keys that act while held; a key that is not held clears its latch.
bool KeyHeldClearingLatch(int key);
// Sets the latches of the four arrows, so that an arrow held when a menu opens or closes does nothing
// until it has been released.
void LatchArrows();

// The pad mask a button setting stands for.
unsigned PadMaskForSetting(int setting);

void InitInputTable();
int PollInput();
