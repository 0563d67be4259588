// The archive reader's three process-wide settings: archives on or off, the archive extension and the
// key string. They take effect when next read (the key at each archive open, the extension at each
// lookup, the flag when the default stream set is installed).
#pragma once

// Stores the extension (in the caller's case) when it is given, not empty and shorter than 64 bytes;
// otherwise empties it so that the default "DXA" applies. 0.
int SetArchiveExtension(const char* extension);
// None clears the key-set flag and keeps the stored string; any other string sets the flag and stores
// at most its first 12 bytes. 0.
int SetArchiveKeyString(const char* key);

// The extension as stored ("" when none) and its length in bytes (0: none set).
const char* GetArchiveExtension();
int GetArchiveExtensionLength();
// The extension archive names are built with: the stored one, or "DXA" when none is set.
const char* GetEffectiveArchiveExtension();
// 1 while a key string is set.
int GetArchiveKeySet();
// The stored key string, whether or not the flag is set.
const char* GetArchiveKeyString();
// What an archive open passes as its key string: the stored string while the flag is set, else none.
const char* GetArchiveKeyForOpen();

// The archives-off flag: 0 archives are consulted first, 1 the plain-file set serves every file.
int GetArchivesOff();
// Stores the flag (any non-zero value as 1) and returns 0, nothing more: the kit changes the setting
// through its routing switch, which judges its table before this store and installs the new default set
// after it.
int SetArchivesOffFlag(int off);
