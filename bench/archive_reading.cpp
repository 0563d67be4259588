// Reading the stand-in data set from its archives against reading it from the plain folders: every file
// read whole as the kit's loaders read it, and the game's start-up load of sheets and sound effects.
// The data set is generated into a temporary folder, and packed there with the build's pack-archive tool.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_data.h"
#include "game/image_table.h"
#include "game/sound_table.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/file/kit_file.h"
#include "platform/media/kit_window.h"
#include "platform/archive/archive_key_setting.h"
#include "tools/make_data/make_data.h"

namespace {

namespace fs = std::filesystem;

struct DataSet {
    std::string plain;              // Data01..03 as folders
    std::string packed;             // Data01..03 as archives only
    std::vector<std::string> files; // relative paths of every data file
    bool ready = false;
};

const DataSet& Data() {
    static DataSet data;
    static bool tried = false;
    if (tried) return data;
    tried = true;
    const std::string temp = MakeScratchFolder("qm_bench_archives");
    if (temp.empty()) return data;
    const std::string tools = BenchBuildFolder() + "/tools/";
    data.plain = temp + "/plain";
    data.packed = temp + "/packed";
    fs::create_directories(data.plain);
    fs::create_directories(data.packed);
    std::string error;
    if (!MakeDataSet(data.plain.c_str(), &error)) return data;
    for (const char* folder : {"Data01", "Data02", "Data03"}) {
        const std::string command = tools + "pack-archive " + data.plain + "/" + folder + " " + data.packed +
                                    "/" + folder + ".dat >/dev/null";
        if (std::system(command.c_str()) != 0) return data;
        for (const auto& entry : fs::directory_iterator(data.plain + "/" + folder)) {
            if (entry.is_regular_file())
                data.files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    SetArchivesEnabled(1);
    SetArchiveFileExtension("dat");
    SetArchiveKey(kDataArchiveKeyString);
    data.ready = !data.files.empty();
    return data;
}

bool Enter(const DataSet& data, bool packed) {
    return data.ready && chdir((packed ? data.packed : data.plain).c_str()) == 0;
}

void ReadEveryFile(benchmark::State& state) {
    const DataSet& data = Data();
    if (!Enter(data, state.range(0) != 0)) {
        state.SkipWithError("no data set (build pack-archive first)");
        return;
    }
    std::vector<unsigned char> bytes;
    std::int64_t total = 0;
    for (auto _ : state) {
        for (const std::string& file : data.files) {
            if (KitReadWholeFile(file.c_str(), &bytes) != 0) {
                state.SkipWithError(("cannot read " + file).c_str());
                return;
            }
            total += static_cast<std::int64_t>(bytes.size());
        }
    }
    state.SetBytesProcessed(total);
    state.SetLabel(state.range(0) != 0 ? "archives" : "folders");
}
BENCHMARK(ReadEveryFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void StartUpLoad(benchmark::State& state) {
    const DataSet& data = Data();
    if (!Enter(data, state.range(0) != 0)) {
        state.SkipWithError("no data set (build pack-archive first)");
        return;
    }
    static bool started = false;
    if (!started) {
        ChooseHeadlessKit();
        if (StartKit() != 0) {
            state.SkipWithError("the kit does not start");
            return;
        }
        started = true;
    }
    for (auto _ : state) {
        LoadImages();
        LoadSoundEffects();
    }
    state.SetLabel(state.range(0) != 0 ? "archives" : "folders");
}
// Each load keeps its handles, so a few rounds are enough.
BENCHMARK(StartUpLoad)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
