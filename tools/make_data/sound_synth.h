// Synthesised stand-in sounds: the effects by sound id and the music tracks by number.
#pragma once
#include <cstdint>
#include <vector>

std::vector<std::int16_t> SynthesiseEffect(int soundId);
// A track of a few seconds whose end joins its start without a click, so it loops cleanly.
std::vector<std::int16_t> SynthesiseMusic(int track);
