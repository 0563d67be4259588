#include "game/kit_names.h"
#include "game/scene_loop.h"
#include "platform/core/kit_plain_file.h"

int main() {
    // The data folders, the maps and the save file lie beside the program, wherever it is started from.
    HandGameNamesToKit();
    EnterProgramFolder(nullptr);
    return ProgramEntry(nullptr, nullptr, nullptr, 0);
}
