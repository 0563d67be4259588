// make-data OUTDIR: writes the stand-in data set the game runs on.
#include <cstdio>
#include <string>

#include "tools/make_data/make_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-data OUTDIR\n");
        return 2;
    }
    std::string error;
    if (!MakeDataSet(argv[1], &error)) {
        std::fprintf(stderr, "make-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
