#include "game/sound_table.h"

#include "game/game_numbers.h"
#include "platform/media/kit_sound.h"

int SoundTable[kSoundTableSize];
MusicState gMusic = {0, 0};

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
