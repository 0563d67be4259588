// The file layer's part in kit start-up and end: the current directory the game started in is put back at
// the end, whatever the game or the reader did to it meanwhile.
#include <cstring>

#include "platform/kit_file.h"

namespace {

char g_savedDirectory[260];
bool g_started = false;

} // namespace

int KitFileLayerStart() {
    // The archive layer's start-up (its lock and the collection of unused archives) and the installation of
    // the default stream set belong here, before the directory is saved.
    std::memset(g_savedDirectory, 0, sizeof g_savedDirectory);
    KitGetCurrentDirectory(g_savedDirectory);
    g_savedDirectory[sizeof g_savedDirectory - 1] = '\0';
    g_started = true;
    return 0;
}

int KitFileLayerEnd() {
    if (!g_started) return -1;
    if (g_savedDirectory[0] != '\0') KitSetCurrentDirectory(g_savedDirectory);
    // The archive layer's shutdown belongs here, after the directory is restored.
    g_started = false;
    return 0;
}
