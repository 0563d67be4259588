// Keyboard by DirectInput-style key code (0x2C is Z) and joypad bits.
#pragma once

int IsKeyDown(int keyCode);      // 1 held, 0 not
int ReadJoypadBits(int padType); // 1: joypad 1. bit 0 down, 1 left, 2 right, 3 up, button j at bit 4 + j
