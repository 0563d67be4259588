// Replays every seed file of a folder through a fuzz target; the same target builds with libFuzzer
// (which brings its own main) for long runs. A missing folder or one without a seed is a failure: a
// replay that ran nothing must not pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER...\n", argv[0]);
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::directory_iterator entries(argv[i], ec);
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
        int replayed = 0;
        for (const auto& entry : entries) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
        if (replayed == 0) {
            std::fprintf(stderr, "%s: no seed to replay\n", argv[i]);
            return 1;
        }
        std::printf("%s: replayed %d seeds\n", argv[i], replayed);
    }
    return 0;
}
