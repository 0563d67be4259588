// Writes the complete stand-in data set (sprite sheets, sounds, music, maps and a save file) into a
// folder, the same bytes on every run. An existing save file is kept, since it holds the player's key
// configuration.
#pragma once
#include <string>

bool MakeDataSet(const char* outDir, std::string* error);
