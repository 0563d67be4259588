// Writes the complete stand-in data set (sprite sheets, sounds, music, maps and a save file) into a
// folder, the same bytes on every run. An existing save file is kept, since it holds the player's key
// configuration.
#pragma once
#include <string>

#include "tools/output_policy/output_policy.h"

// The policy says which of the files (the save file aside, which is only ever created) are written.
bool MakeDataSet(const char* outDir, std::string* error, const OutputPolicy& policy = OutputPolicy());
