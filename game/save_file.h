// The save file "save_data.dat": pad-button settings at fixed offsets.
#pragma once
#include <cstdio>
int ReadSaveData(std::FILE* file);
int WriteSaveData(std::FILE* file);
