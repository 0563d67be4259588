#include "game/sound_table.h"

#include "platform/kit_sound.h"

int SoundTable[kSoundTableSize];
MusicState gMusic = {0, 0};

const SoundFile kSoundEffectFiles[10] = {
    {1, "Data02/Sys04.wav", 160},    {2, "Data02/power39.wav", 160}, {3, "Data02/mecha22_s.wav", 160},
    {4, "Data02/cursor05.wav", 160}, {5, "Data02/Exp04.wav", 160},   {6, "Data02/coin06.wav", 160},
    {7, "Data02/Exp02.wav", 120},    {11, "Data02/Shot01.wav", 160}, {12, "Data02/Hit01.wav", 160},
    {21, "Data02/Exp01.wav", 130},
};

const SoundFile kMusicFiles[6] = {
    {1, "Data03/Zephlor.wav", 150},  {2, "Data03/Mirrowen.wav", 120}, {3, "Data03/Caskabel.wav", 200},
    {4, "Data03/Lumbrith.wav", 200}, {5, "Data03/Quistrel.wav", 200}, {6, "Data03/Vandrove.wav", 200},
};

namespace {

constexpr int kBuffersPerSound = 3;

// Loads the effects of [first, last) and then sets their volumes.
void LoadEffectGroup(int first, int last) {
    for (int i = first; i < last; ++i) {
        SoundTable[kSoundEffectFiles[i].id] =
            LoadSoundToHandle(kSoundEffectFiles[i].path, kBuffersPerSound, -1);
    }
    for (int i = first; i < last; ++i) {
        SetSoundHandleVolume(kSoundEffectFiles[i].volume, SoundTable[kSoundEffectFiles[i].id]);
    }
}

} // namespace

void LoadSoundEffects() {
    LoadEffectGroup(0, 7);  // ids 1..7
    LoadEffectGroup(7, 9);  // ids 11, 12
    LoadEffectGroup(9, 10); // id 21
}

void PlaySoundEffect(int id) {
    if (id < 0 || id >= kSoundTableSize) return;
    const int handle = SoundTable[id];
    if (IsSoundHandlePlaying(handle) == 1) StopSoundHandle(handle);
    PlaySoundHandle(handle, kPlayOnce, 1);
}

void PlayMusicTrack(int n) {
    if (n == gMusic.track) return;
    DeleteHandle(gMusic.handle);
    if (n < 1 || n > 6) {
        // A number without a file silences the music: nothing is left loaded, so the next change of
        // track has nothing to release (and never hands the kit a stale handle).
        gMusic.handle = 0;
        gMusic.track = n;
        return;
    }
    const SoundFile& music = kMusicFiles[n - 1];
    gMusic.handle = LoadSoundToHandle(music.path, kBuffersPerSound, -1);
    SetSoundHandleVolume(music.volume, gMusic.handle);
    PlaySoundHandle(gMusic.handle, kPlayLoop, 1);
    gMusic.track = n;
}
