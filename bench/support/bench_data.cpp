/*
 * Finds or makes the data folder the benchmarks read and starts the game headless, each at most
 * once per run. EnterBenchDataFolder picks the dummy drivers, then asks BenchDataFolder, which
 * tries QM_DATA_DIR, then the build folder, then a set generated into a scratch folder.
 * StartHeadlessGame builds on it and runs the game's start-up. Both keep their outcome in a
 * static, so a failure is never retried and later calls return at once.
 */
#include "bench/support/bench_data.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/kit_names.h"
#include "game/scene_loop.h"
#include "platform/media/kit_test.h"
#include "tests/support/scratch_folder.h"
#include "tools/make_data/make_data.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string BenchBuildFolder() {
    char exe[PATH_MAX] = {};
    // readlink does not end the path with a zero, so its length is kept and one byte is left
    // spare; on failure the working folder stands in.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    std::string dir(exe, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/')); // .../bench
    // Two cuts from the right: /b/bench/stage_frame gives /b/bench, then /b.
    return dir.substr(0, dir.rfind('/'));
}

std::string MakeScratchFolder(const char* prefix) {
    // Folders made for this run; their removal waits for the end of the run, when nothing reads them.
    static std::vector<std::unique_ptr<ScratchFolder>> scratch;
    scratch.push_back(std::make_unique<ScratchFolder>(ScratchFolder::kAside, prefix));
    return scratch.back()->path();
}

std::string BenchDataFolder() {
    if (const char* given = std::getenv("QM_DATA_DIR")) return given;
    const std::string build = BenchBuildFolder();
    if (IsFolder(build + "/Data01")) return build;
    const std::string folder = MakeScratchFolder("qm_bench_data");
    if (folder.empty()) return "";
    std::string error;
    return MakeDataSet(folder.c_str(), &error) ? folder : "";
}

void ChooseHeadlessKit() {
    // The third argument 1 overwrites any driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KitTestUseHeadless(true);
    HandGameNamesToKit();
}

bool EnterBenchDataFolder() {
    static int entered = 0; // 1 entered, -1 failed
    if (entered == 0) {
        ChooseHeadlessKit();
        const std::string data = BenchDataFolder();
        // Empty or unenterable folders count as failure and stay -1 for the rest of the run.
        entered = !data.empty() && chdir(data.c_str()) == 0 ? 1 : -1;
    }
    return entered == 1;
}

bool StartHeadlessGame() {
    static int started = 0; // 1 started, -1 failed
    if (started == 0) started = EnterBenchDataFolder() && StartUpGame() == 0 ? 1 : -1;
    return started == 1;
}
