// The stand-in sprite sheets: their sizes (from the image table's cuts) and their painted contents.
#pragma once
#include <string>

#include "tools/output_policy/output_policy.h"

struct SheetSize {
    int width, height;
};

// The size of the file that a sheet number loads: large enough for every cut made from that file.
SheetSize SheetFileSize(int sheetNumber);
// Paints and writes every sheet file into dataDir ("Data01/..." below it).
bool WriteSheetFiles(const std::string& dataDir, const OutputPolicy& policy, std::string* error);
