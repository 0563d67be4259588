// The key configuration screen: which joypad-1 buttons act as Z, X, C, A and SPACE.
#pragma once

// Runs inside the title. Leaving through EXIT with Z applies the settings and saves them when
// "save_data.dat" exists; X on EXIT drops them; ESC sets scene 99 and the quit flag.
int RunKeyConfig();
