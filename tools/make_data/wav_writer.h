// Writes 16-bit mono PCM samples as a WAV file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 22050;

bool WriteWavFile(const std::vector<std::int16_t>& samples, const std::string& path, std::string* error);
