// The sound effect and music files with their ids and volumes, shared with the data-set generator; plain
// data that needs nothing of the kit.
#pragma once

struct SoundFile {
    int id;
    const char* path;
    int volume;
};
extern const SoundFile kSoundEffectFiles[10];
extern const SoundFile kMusicFiles[6]; // id = track number
