// The file layer's part in kit start-up and end: the current directory the game started in is put back at
// the end, whatever the game or the reader did to it meanwhile.
#include <cstring>

#include "platform/archive/archive_layer.h"
#include "platform/file/kit_file.h"
#include "platform/file/kit_stream_routing.h"

namespace {

char g_savedDirectory[260];
bool g_started = false;

} // namespace

int KitFileLayerStart() {
    // The archive layer first (its lock, and archives no file uses closed), then the default stream set for
    // the archives setting, so that the directory is saved through the set that will serve the game.
    InitArchiveLayer();
    SelectDefaultStreamSet(nullptr);
    std::memset(g_savedDirectory, 0, sizeof g_savedDirectory);
    KitGetCurrentDirectory(g_savedDirectory);
    g_savedDirectory[sizeof g_savedDirectory - 1] = '\0';
    g_started = true;
    return 0;
}

int KitFileLayerEnd() {
    if (!g_started) return -1;
    if (g_savedDirectory[0] != '\0') KitSetCurrentDirectory(g_savedDirectory);
    // Archives still held by open files stay open; the others are closed.
    TermArchiveLayer();
    g_started = false;
    return 0;
}
