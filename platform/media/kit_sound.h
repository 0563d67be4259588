// Sound handles: load, volume, play, stop, release.
#pragma once

int LoadSoundToHandle(const char* path, int bufferCount, int option); // sound handle, or -1
int SetSoundHandleVolume(int volume, int handle);                     // 0..255, 255 the file's level
int PlaySoundHandle(int handle, int playType, int fromStart);         // 1 once, 3 loop
int IsSoundHandlePlaying(int handle);                                 // 1, 0, or -1 bad handle
int StopSoundHandle(int handle);
int DeleteHandle(int handle); // 0, or -1 for 0, -1 or an already released handle

constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;
