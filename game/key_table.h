// The eleven keys: held states, edge latches and pad-button settings.
#pragma once

enum KeyRow {
    kKeyZ = 0, kKeyX, kKeyC, kKeyA, kKeyS, kKeySpace, kKeyEsc, kKeyUp, kKeyDown, kKeyLeft, kKeyRight,
    kLatchZ = 11, kLatchX, kLatchC, kLatchA, kLatchS, kLatchSpace, kLatchEsc, kLatchUp, kLatchDown, kLatchLeft,
    kLatchRight,
    kSettingZ = 22, kSettingX, kSettingC, kSettingA, kSettingS, kSettingSpace
};

extern int KeyTable[28][5];
extern int PadBits;

// Held state and latch of a key row 0..10 (column 1 is the only one in use).
inline int& KeyHeld(int key) { return KeyTable[key][1]; }
inline int& KeyLatch(int key) { return KeyTable[key + 11][1]; }
inline int& ButtonSetting(int i) { return KeyTable[kSettingZ + i][1]; }  // i: 0 Z .. 5 SPACE

// Acts once per press: true when the key is held with its latch clear, which sets the latch; a key
// that is not held clears its latch so that the next press counts.
bool TakeKeyPress(int key);

// The pad mask a button setting stands for.
unsigned PadMaskForSetting(int setting);

void InitInputTable();
int PollInput();
