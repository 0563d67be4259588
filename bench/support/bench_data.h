// The stand-in data set and the headless start the benchmarks share.
#pragma once
#include <string>

// The build folder: the benchmark executables live in its bench folder.
std::string BenchBuildFolder();
// A fresh folder under /tmp named after prefix, removed with its contents when the benchmark exits;
// "" when none can be made.
std::string MakeScratchFolder(const char* prefix);
// A folder holding Data01, Data02, Data03 and Map: QM_DATA_DIR when set, the build folder when the data
// set has been generated there, else one generated into a scratch folder; "" when none can be found or
// made.
std::string BenchDataFolder();
// Dummy video and audio drivers, the kit's headless mode and the game's names, chosen before the kit starts.
void ChooseHeadlessKit();
// Once per run: ChooseHeadlessKit and the data folder as the working folder. False when there is no
// data set.
bool EnterBenchDataFolder();
// Once per run: EnterBenchDataFolder and the game's own start-up. False when either fails.
bool StartHeadlessGame();
