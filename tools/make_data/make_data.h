// Writes the complete stand-in data set (sprite sheets, sounds, music, maps and a save file) into a
// folder, the same bytes on every run.
#pragma once
#include <string>

bool MakeDataSet(const char* outDir, std::string* error);
