// The save file "save_data.dat": pad-button settings at fixed offsets.
#pragma once
#include <cstdio>

// Name of the save file in the current directory. It is read and updated in place, never created.
extern const char kSaveFileName[];

// Takes the stored settings into the button settings when the initialised flag is nonzero. A setting
// that cannot be read whole or lies outside 5..20 takes its start-up default; an unreadable flag counts
// as 0. Closes the file. Returns 1 when the flag is 0 (nothing taken), 0 when the settings were taken.
int ReadSaveData(std::FILE* file);
// Stores the initialised flag 1 and the five settings into the save file at path, which must already
// exist and open for update ("r+b"); every other byte is kept, and so are the file's mode, owner, ACLs and
// other extended attributes. Where it can, the new contents go to a temporary file beside it that replaces
// the old one only once it is whole on disk (through a link: where the file really lies), so a crash or
// power loss leaves the old save or the new one, never a mixture. Where a replacement could not stand for
// the file (a file of several names, an owner the process cannot give a new file, ACLs or other extended
// attributes that a new file would not carry, a folder or name that takes no temporary file, no room for a
// second copy), the values are written over the old ones in place instead, the settings first and the
// initialised flag last, so that an update cut short leaves the flag as it was. Returns 0 when saved, 1
// when the file cannot be opened for update (missing, read-only, locked: nothing is written, nothing is
// created), -1 when the save failed; that failure is a one-line kit notice (stderr and the kit's log).
int WriteSaveData(const char* path);
