// Sound handles over SDL_mixer. Without an audio device sounds still load and decode, so handles behave
// the same; they just never play.
#include <SDL_mixer.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file/kit_file.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/media_internal.h"

namespace {

// Sound handles live apart from image handles so that DeleteHandle can tell them apart.
constexpr int kSoundHandleBase = 0x10000;
// Sound handles run from 0x10000 to 0x10000 + 511; LiveSound turns away anything outside that
// range.
constexpr int kMaxSounds = 512;
// LoadSoundToHandle clamps the requested buffer count into 1..8, so channels[] never overflows.
constexpr int kMaxBuffers = 8;
constexpr int kSilentAttenuation = -10000; // hundredths of a decibel

// A zeroed slot is free. A live slot holds a chunk when the device is open and decoded samples
// when it is not, never both.
struct SoundSlot {
    bool live;
    Mix_Chunk* chunk; // with a device
    Uint8* samples;   // without one: the decoded samples, kept
    Uint32 sampleBytes;
    int buffers;
    // The buffer the next PlaySoundHandle uses; it cycles round-robin through 0..buffers-1.
    int next;
    int channels[kMaxBuffers]; // the mixer channel each buffer last played on, or -1
    // Set by SetSoundHandleVolume and read back only by KitTestSoundAttenuation; the volume
    // actually heard goes through Mix_VolumeChunk.
    int attenuation;
};

SoundSlot g_sounds[kMaxSounds];
bool g_deviceOpen = false;
bool g_audioSubsystem = false;
int g_channelCount = 0;

// Handle 0x10003 maps to slot 3. Image handles lie below the base and give a negative index, so
// they get nullptr and DeleteHandle falls through to the image store.
SoundSlot* LiveSound(int handle) {
    const int index = handle - kSoundHandleBase;
    if (index < 0 || index >= kMaxSounds || !g_sounds[index].live) return nullptr;
    return &g_sounds[index];
}

// A channel number alone is not enough, because the mixer may since have given that channel to
// another sound. The chunk comparison keeps this sound from halting or claiming someone else's
// play.
bool BufferPlaying(const SoundSlot& sound, int buffer) {
    const int channel = sound.channels[buffer];
    return g_deviceOpen && channel >= 0 && Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == sound.chunk;
}

// Every recorded channel is cleared, playing or not, so no stale channel survives the stop.
void StopAll(SoundSlot* sound) {
    for (int b = 0; b < sound->buffers; ++b) {
        if (BufferPlaying(*sound, b)) Mix_HaltChannel(sound->channels[b]);
        sound->channels[b] = -1;
    }
}

// The memset sets live back to false, so the slot can be reused.
void FreeSound(SoundSlot* sound) {
    StopAll(sound);
    if (sound->chunk != nullptr) Mix_FreeChunk(sound->chunk);
    if (sound->samples != nullptr) SDL_FreeWAV(sound->samples);
    std::memset(sound, 0, sizeof *sound);
}

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
    char text[600];
    va_list values;
    va_start(values, format);
    // Longer text is truncated to 599 characters.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    SeamRecordSound(text);
}

// Only WAV is a sound here, with a device or without one.
bool IsWave(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Volume 128 gives 5000 × log10(128/255) ≈ -1496.6, which becomes -1496. Volume 1 gives about
// -12032, which is clamped to -10000.
int AttenuationFor(int volume) {
    if (volume >= 255) return 0;
    if (volume <= 0) return kSilentAttenuation;
    const int hundredths = static_cast<int>(5000.0 * std::log10(volume / 255.0)); // toward zero
    return hundredths < kSilentAttenuation ? kSilentAttenuation : hundredths;
}

// Volume 128 gives 128 × (128/255)^2.5 ≈ 22.85, which rounds to 23. Full volume maps to
// MIX_MAX_VOLUME and volume 0 or below maps to 0.
int MixerVolumeFor(int volume) {
    if (volume >= 255) return MIX_MAX_VOLUME;
    if (volume <= 0) return 0;
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(volume / 255.0, 2.5)));
}

} // namespace

// If Mix_OpenAudio fails, the audio subsystem flag stays set, so MediaEndSound still quits the
// subsystem.
void MediaStartSound(bool openDevice) {
    g_deviceOpen = false;
    g_audioSubsystem = false;
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return; // no audio: run silent
    g_audioSubsystem = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    g_deviceOpen = true;
    // Starts with 32 channels; PlaySoundHandle doubles the count when all of them are busy.
    g_channelCount = Mix_AllocateChannels(32);
}

// Slots are freed before the device closes, because FreeSound halts their channels through the
// mixer.
void MediaEndSound() {
    for (SoundSlot& sound : g_sounds) {
        if (sound.live) FreeSound(&sound);
    }
    if (g_deviceOpen) Mix_CloseAudio();
    if (g_audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
    g_audioSubsystem = false;
    g_channelCount = 0;
}

// Takes the first free slot. Every failure returns -1, and every outcome, failed or not, is
// recorded through the test seam.
int LoadSoundToHandle(const char* path, int bufferCount, int option) {
    (void)option; // -1: no further option
    int handle = -1;
    int index = -1;
    for (int i = 0; i < kMaxSounds && index < 0; ++i) {
        if (!g_sounds[i].live) index = i;
    }
    std::vector<unsigned char> bytes;
    const char* unread = nullptr;
    // Before the kit starts, or with a null path, the result is -1 and no notice is given.
    if (!MediaStarted() || path == nullptr) {
        // Nothing is asked of the files before the kit starts.
    } else if (index < 0) {
        MediaNoticeLoadFailure("sound", path, true, "no sound handle left");
    } else if (KitReadWholeFile(path, &bytes, &unread) != 0) {
        MediaNoticeLoadFailure("sound", path, true, unread);
    } else if (!IsWave(bytes)) {
        MediaNoticeLoadFailure("sound", path, true, "not a valid WAV: no RIFF WAVE header");
    } else {
        SoundSlot sound = {};
        // Both load calls below are given freesrc 1 and close the stream themselves; bytes must
        // outlive it.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (stream != nullptr) {
            if (g_deviceOpen) {
                sound.chunk = Mix_LoadWAV_RW(stream, 1);
            } else {
                SDL_AudioSpec spec;
                // Without a device, the WAV is only decoded; its spec is discarded.
                if (SDL_LoadWAV_RW(stream, 1, &spec, &sound.samples, &sound.sampleBytes) == nullptr)
                    sound.samples = nullptr;
            }
        }
        if (sound.chunk != nullptr || sound.samples != nullptr) {
            sound.live = true;
            // For example, 0 becomes 1 and 20 becomes 8.
            sound.buffers = bufferCount < 1 ? 1 : bufferCount > kMaxBuffers ? kMaxBuffers : bufferCount;
            for (int& channel : sound.channels) channel = -1;
            g_sounds[index] = sound;
            handle = kSoundHandleBase + index;
        } else {
            MediaNoticeLoadFailure("sound", path, true,
                                   (std::string("not a valid WAV: ") + SDL_GetError()).c_str());
        }
    }
    Record("load %s %d", path != nullptr ? path : "", handle);
    return handle;
}

// The call is recorded before the handle is checked, so calls with bad handles are logged too.
int SetSoundHandleVolume(int volume, int handle) {
    Record("volume %d %d", volume, handle);
    SoundSlot* sound = LiveSound(handle);
    if (sound == nullptr) return -1;
    sound->attenuation = AttenuationFor(volume);
    // Without a device there is no chunk, so only the recorded attenuation changes.
    if (sound->chunk != nullptr) Mix_VolumeChunk(sound->chunk, MixerVolumeFor(volume));
    return 0;
}

int PlaySoundHandle(int handle, int playType, int fromStart) {
    Record("play %d %d %d", handle, playType, fromStart);
    SoundSlot* sound = LiveSound(handle);
    if (sound == nullptr) return -1;
    // With 3 buffers, successive plays use buffers 0, 1, 2, 0, and so on. The index advances even
    // when no device is open.
    const int buffer = sound->next;
    sound->next = (sound->next + 1) % sound->buffers;
    if (!g_deviceOpen) return 0;
    // Replaying a buffer that is still sounding restarts it, so one handle never has more plays at
    // once than it has buffers.
    if (BufferPlaying(*sound, buffer)) Mix_HaltChannel(sound->channels[buffer]);
    const int loops = playType == kPlayLoop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, sound->chunk, loops);
    if (channel < 0) {
        // Every channel busy: make room rather than drop the sound.
        g_channelCount = Mix_AllocateChannels(g_channelCount * 2);
        channel = Mix_PlayChannel(-1, sound->chunk, loops);
    }
    // A failed play stores -1, which BufferPlaying treats as not playing.
    sound->channels[buffer] = channel;
    return channel >= 0 ? 0 : -1;
}

int IsSoundHandlePlaying(int handle) {
    const SoundSlot* sound = LiveSound(handle);
    if (sound == nullptr) return -1;
    for (int b = 0; b < sound->buffers; ++b) {
        if (BufferPlaying(*sound, b)) return 1;
    }
    return 0;
}

int StopSoundHandle(int handle) {
    Record("stop %d", handle);
    SoundSlot* sound = LiveSound(handle);
    if (sound == nullptr) return -1;
    StopAll(sound);
    return 0;
}

// Sound handles are tried first; any other handle is passed to the image store.
int DeleteHandle(int handle) {
    Record("delete %d", handle);
    if (SoundSlot* sound = LiveSound(handle)) {
        FreeSound(sound);
        return 0;
    }
    return MediaDeleteImage(handle);
}

// A bad handle also gives 0, the same value as full volume.
int KitTestSoundAttenuation(int handle) {
    const SoundSlot* sound = LiveSound(handle);
    return sound != nullptr ? sound->attenuation : 0;
}
