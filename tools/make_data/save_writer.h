// The stand-in save file: present (so the key configuration can store into it) but not initialised,
// so the default button settings apply until the player saves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kSaveFileSize = 34;

std::vector<std::uint8_t> BuildSaveFile();
// Leaves a save file that is already there alone: it may hold the player's settings.
bool WriteSaveFile(const std::string& dataDir, std::string* error);
