// Sound effects by id and the one looping music track.
#pragma once

constexpr int kSoundTableSize = 100;
extern int SoundTable[kSoundTableSize];

struct MusicState {
    int handle;
    int track;
};
extern MusicState gMusic;

struct SoundFile {
    int id;
    const char* path;
    int volume;
};
extern const SoundFile kSoundEffectFiles[10];
extern const SoundFile kMusicFiles[6]; // id = track number

void LoadSoundEffects();
void PlaySoundEffect(int id);
void PlayMusicTrack(int n);
