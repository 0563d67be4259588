// The save file "save_data.dat": pad-button settings at fixed offsets.
#pragma once
#include <cstdio>

// Name of the save file in the current directory. It is read and updated in place, never created.
extern const char kSaveFileName[];

// Takes the stored settings into the button settings when the initialised flag is nonzero. A setting
// that cannot be read whole or lies outside 5..20 takes its start-up default; an unreadable flag counts
// as 0. Closes the file. Returns 1 when the flag is 0 (nothing taken), 0 when the settings were taken.
int ReadSaveData(std::FILE* file);
// Writes the five settings, then the initialised flag 1, so an interrupted first save still reads as
// unset. Closes the file. Returns 0, or -1 when any seek, write or the close failed.
int WriteSaveData(std::FILE* file);
