#include "tools/make_data/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/make_data/wav_writer.h"

namespace {

constexpr double kTau = 6.283185307179586;

// A deterministic noise source, the same on every machine.
class Noise {
  public:
    explicit Noise(unsigned seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

  private:
    unsigned state_;
};

std::vector<std::int16_t> ToPcm(const std::vector<double>& mix) {
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::max(-1.0, std::min(1.0, mix[i]));
        out[i] = static_cast<std::int16_t>(std::lround(v * 32000.0));
    }
    return out;
}

int Samples(double seconds) {
    return static_cast<int>(seconds * kSampleRate);
}

double Square(double phase) {
    return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
}
double Triangle(double phase) {
    const double p = std::fmod(phase, 1.0);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// A tone whose frequency slides from f0 to f1, shaped by a decaying envelope.
std::vector<double> Sweep(double seconds, double f0, double f1, double (*wave)(double), double level) {
    std::vector<double> out(Samples(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / out.size();
        phase += (f0 + (f1 - f0) * t) / kSampleRate;
        const double attack = std::min(1.0, i / 60.0);
        out[i] = wave(phase) * level * attack * (1 - t);
    }
    return out;
}

// Noise through a one-pole low-pass; smaller smoothing gives a deeper rumble.
std::vector<double> NoiseBurst(double seconds, double smoothing, double level, unsigned seed) {
    std::vector<double> out(Samples(seconds));
    Noise noise(seed);
    double y = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / out.size();
        y += smoothing * (noise.Next() - y);
        const double attack = std::min(1.0, i / 40.0);
        out[i] = y * level * attack * (1 - t) * (1 - t);
    }
    return out;
}

void AddInto(std::vector<double>& to, const std::vector<double>& from, int offset) {
    if (to.size() < from.size() + offset) to.resize(from.size() + offset, 0.0);
    for (std::size_t i = 0; i < from.size(); ++i) to[i + offset] += from[i];
}

// Music: a melody and a bass line over a scale, one step an eighth note.
struct Track {
    int tempo;    // beats per minute
    int rootNote; // MIDI note of scale degree 0
    bool minor;
    const char* melody; // one character per step: '0'..'9' scale degrees, '-' hold, '.' rest
    const char* bass;   // the same, one octave and a half lower
    double (*lead)(double);
    bool drums;
};

constexpr Track kTracks[6] = {
    {132, 62, true, "0.2.4-3.2.0.4.7-6.4.2.0.1.3-2.1.0---", "0...0...5...5...3...3...4...4...", Square, true},
    {84, 57, true, "4---3---2---0---1---2---4---2---", "0-------5-------3-------4-------", Triangle, false},
    {120, 60, false, "0.4.7.4.5.7.9.7.4.2.0.2.4---....", "0...0...3...3...4...4...0...0...", Square, true},
    {144, 64, true, "0.0.3.0.5.3.2.0.6.5.4.2.3.2.1...", "0.0.0.0.5.5.5.5.3.3.3.3.4.4.4.4.", Square, true},
    {112, 67, false, "4.5.6-4.2-0.1.2-4.3.2.1.0-------", "0...4...5...3...0...4...3...4...", Triangle, true},
    {126, 60, false, "0.2.4.5.7-5.4.2.4.5.7.9.7-----..", "0...4...5...4...0...4...5...4...", Square, true},
};

double NoteFrequency(const Track& track, int degree, int octaveShift) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = track.minor ? kMinor : kMajor;
    const int semitone = scale[degree % 7] + 12 * (degree / 7) + 12 * octaveShift;
    return 440.0 * std::pow(2.0, (track.rootNote + semitone - 69) / 12.0);
}

// Renders one voice; every note fades in and out within its own steps, so the loop point is silent.
void RenderVoice(std::vector<double>& out, const Track& track, const char* pattern, int octaveShift,
                 double (*wave)(double), double level, int totalSteps, int stepSamples) {
    const int length = static_cast<int>(std::strlen(pattern));
    for (int s = 0; s < totalSteps; ++s) {
        const char ch = pattern[s % length];
        if (ch < '0' || ch > '9') continue;
        int held = 1;
        while (held < 8 && s + held < totalSteps && pattern[(s + held) % length] == '-') ++held;
        const double f = NoteFrequency(track, ch - '0', octaveShift);
        const int n = held * stepSamples;
        for (int i = 0; i < n; ++i) {
            const double attack = std::min(1.0, i / 80.0);
            const double release = std::min(1.0, (n - i) / 400.0);
            const double decay = 0.6 + 0.4 * (1.0 - static_cast<double>(i) / n);
            out[s * stepSamples + i] += wave(f * i / kSampleRate) * level * attack * release * decay;
        }
    }
}

} // namespace

std::vector<std::int16_t> SynthesiseEffect(int soundId) {
    std::vector<double> mix;
    switch (soundId) {
    case 1: // a two-tone system chime
        AddInto(mix, Sweep(0.12, 880, 880, Square, 0.25), 0);
        AddInto(mix, Sweep(0.18, 1320, 1320, Square, 0.25), Samples(0.1));
        break;
    case 2: // a rising power-up
        AddInto(mix, Sweep(0.45, 300, 1400, Square, 0.3), 0);
        break;
    case 3: // a mechanical clank
        AddInto(mix, NoiseBurst(0.2, 0.5, 0.5, 3), 0);
        AddInto(mix, Sweep(0.2, 140, 90, Square, 0.3), 0);
        break;
    case 4: // a short cursor blip
        AddInto(mix, Sweep(0.05, 1500, 1500, Square, 0.25), 0);
        break;
    case 5: // the player is hit: a crunchy burst
        AddInto(mix, NoiseBurst(0.3, 0.35, 0.8, 5), 0);
        AddInto(mix, Sweep(0.25, 220, 60, Square, 0.3), 0);
        break;
    case 6: // a coin
        AddInto(mix, Sweep(0.08, 988, 988, Square, 0.25), 0);
        AddInto(mix, Sweep(0.3, 1319, 1319, Square, 0.25), Samples(0.07));
        break;
    case 7: // a big explosion
        AddInto(mix, NoiseBurst(0.8, 0.08, 1.0, 7), 0);
        break;
    case 11: // the player's shot: a quick falling blip
        AddInto(mix, Sweep(0.08, 1200, 400, Square, 0.3), 0);
        break;
    case 12: // a shot hits: a short click of noise
        AddInto(mix, NoiseBurst(0.06, 0.6, 0.7, 12), 0);
        AddInto(mix, Sweep(0.05, 600, 300, Triangle, 0.4), 0);
        break;
    default: // 21, an enemy falls: a rumbling burst
        AddInto(mix, NoiseBurst(0.5, 0.15, 1.0, 21), 0);
        AddInto(mix, Sweep(0.4, 160, 40, Triangle, 0.5), 0);
        break;
    }
    return ToPcm(mix);
}

std::vector<std::int16_t> SynthesiseMusic(int track) {
    const Track& t = kTracks[(track - 1 + 6) % 6];
    const int stepSamples = kSampleRate * 60 / (t.tempo * 2);
    const int totalSteps = 32; // four bars of eighth notes: a few seconds
    std::vector<double> mix(static_cast<std::size_t>(totalSteps) * stepSamples, 0.0);
    RenderVoice(mix, t, t.melody, 1, t.lead, 0.22, totalSteps, stepSamples);
    RenderVoice(mix, t, t.bass, -1, Triangle, 0.3, totalSteps, stepSamples);
    if (t.drums) {
        for (int s = 0; s < totalSteps; s += 2) {
            const bool kick = s % 4 == 0;
            const std::vector<double> hit = kick ? Sweep(0.09, 120, 40, Triangle, 0.5)
                                                 : NoiseBurst(0.04, 0.7, 0.15, static_cast<unsigned>(s));
            const int room = static_cast<int>(mix.size()) - s * stepSamples;
            for (int i = 0; i < static_cast<int>(hit.size()) && i < room; ++i)
                mix[s * stepSamples + i] += hit[i];
        }
    }
    return ToPcm(mix);
}
