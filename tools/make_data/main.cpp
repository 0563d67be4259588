// make-data [--update] OUTDIR: writes the stand-in data set the game runs on. With --update only the files
// that are missing or older than make-data itself are written, so a file the player changed is kept.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/make_data/make_data.h"

int main(int argc, char** argv) {
    const bool update = argc == 3 && std::strcmp(argv[1], "--update") == 0;
    if (argc != 2 + (update ? 1 : 0)) {
        std::fprintf(stderr, "usage: make-data [--update] OUTDIR\n");
        return 2;
    }
    std::string error;
    OutputPolicy policy;
    if (update) {
        policy = OutputPolicy::OnlyStale();
        if (!policy.AddRunningProgram(&error)) {
            std::fprintf(stderr, "make-data: %s\n", error.c_str());
            return 1;
        }
    }
    if (!MakeDataSet(argv[argc - 1], &error, policy)) {
        std::fprintf(stderr, "make-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
