// Sound effects by id and the one looping music track.
#pragma once
#include "game/sound_files.h"

constexpr int kSoundTableSize = 100;
extern int SoundTable[kSoundTableSize];

struct MusicState {
    int handle;
    int track;
};
extern MusicState gMusic;

void LoadSoundEffects();
void PlaySoundEffect(int id);
void PlayMusicTrack(int n);
