// Any bytes as a stage's map file: loading them and building the walls must stay inside the layers
// and the wall pool, whatever the file's length or values.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/game_state.h"
#include "game/map_file.h"

namespace {

char gScratch[] = "/tmp/map_file_fuzz_XXXXXX";

void RemoveScratchDirectory() {
    std::remove("Map/MapData_002.dat");
    rmdir("Map");
    if (chdir("/") == 0) rmdir(gScratch);
}

// One scratch directory per process, with the "Map" folder the game reads from; removed at exit.
bool EnterScratchDirectory() {
    static bool entered = false;
    if (entered) return true;
    if (!mkdtemp(gScratch) || chdir(gScratch) != 0) return false;
    std::atexit(RemoveScratchDirectory);
    if (mkdir("Map", 0755) != 0) return false;
    entered = true;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!EnterScratchDirectory()) std::abort();
    std::FILE* f = std::fopen("Map/MapData_002.dat", "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    ResetGameState(2);
    LoadMapFile(2);
    BuildWallsFromMap();

    // Every loaded tile is nonzero (a stored 0 is tile 1); cells outside the file stay 0.
    for (int c = 0; c < kMapLayerSize; ++c) {
        for (int r = 0; r < kMapLayerSize; ++r) {
            bool loaded = c < kMapCells && r < kMapCells;
            if (loaded && MapLayers.tiles[c][r] == 0) std::abort();
            if (!loaded && MapLayers.tiles[c][r] != 0) std::abort();
        }
    }
    if (gGame.walls.count < 0 || gGame.walls.count > kWallSlots) std::abort();
    for (int i = 0; i < gGame.walls.count; ++i) {
        if (gGame.walls.active[i] != 1 || gGame.walls.width[i] <= 0.0) std::abort();
    }
    return 0;
}
