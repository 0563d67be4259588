// Cost of the kit's drawing on the headless software renderer: a busy stage frame of sprites and text,
// and text that changes every frame (the score) against text that does not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_data.h"
#include "platform/kit_draw.h"
#include "platform/kit_text.h"
#include "platform/kit_window.h"

namespace {

void Put(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// A 256 x 256 sheet of 32 x 32 cells, each a coloured square on the pure-green key.
std::string WriteSheet() {
    const int side = 256;
    std::vector<unsigned char> bmp = {'B', 'M'};
    Put(bmp, 54 + side * side * 3, 4);
    Put(bmp, 0, 4);
    Put(bmp, 54, 4);
    Put(bmp, 40, 4);
    Put(bmp, side, 4);
    Put(bmp, side, 4);
    Put(bmp, 1, 2);
    Put(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) Put(bmp, 0, 4);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = x % 32 >= 6 && x % 32 < 26 && y % 32 >= 6 && y % 32 < 26;
            bmp.push_back(inside ? static_cast<unsigned char>(x) : 0);
            bmp.push_back(inside ? static_cast<unsigned char>(y) : 255);
            bmp.push_back(inside ? 200 : 0);
        }
    }
    char path[] = "/tmp/qm-kit-bench-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return "";
    const bool written = write(descriptor, bmp.data(), bmp.size()) == static_cast<ssize_t>(bmp.size());
    close(descriptor);
    return written ? path : "";
}

struct Kit {
    Kit() {
        ChooseHeadlessKit();
        StartKit();
        sheetPath = WriteSheet();
        target = CreateDrawTarget(640, 480, 0);
        sheet = LoadImageFile(sheetPath.c_str(), 0);
        for (int i = 0; i < 64; ++i)
            cells.push_back(DeriveSubImage((i % 8) * 32, (i / 8) * 32, 32, 32, sheet));
        SetDefaultFontSize(16);
        SetDefaultFontStyle(2);
    }
    ~Kit() {
        EndKit();
        std::remove(sheetPath.c_str());
    }
    std::string sheetPath;
    int target = -1, sheet = -1;
    std::vector<int> cells;
};

void StageLikeFrame(benchmark::State& state) {
    Kit kit;
    const int sprites = static_cast<int>(state.range(0));
    const int white = MakeColor(255, 255, 255);
    int frame = 0;
    for (auto _ : state) {
        SelectDrawTarget(kit.target);
        ClearDrawTarget();
        for (int i = 0; i < sprites; ++i) {
            const int cell = kit.cells[i % kit.cells.size()];
            const int x = (i * 37 + frame) % 640, y = (i * 53) % 480;
            if (i % 4 == 0) {
                DrawImageRotated(x, y, 1.0, i * 0.1, cell, 1, 0);
            } else {
                DrawImage(x, y, cell, 1);
            }
        }
        SetBlendMode(1, 192);
        DrawImageStretched(20, 300, 620, 460, kit.cells[0], 1);
        SetBlendMode(0, 255);
        for (int line = 0; line < 12; ++line)
            DrawTextAt(30, 310 + line * 12, "STAGE 1  HP 100  GAUGE", white, 0);
        SelectDrawTarget(kBackBuffer);
        DrawImageStretched(0, 0, 640, 480, kit.target, 0);
        PresentFrame();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageLikeFrame)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void TextLine(benchmark::State& state) {
    Kit kit;
    const bool changing = state.range(0) != 0;
    const int white = MakeColor(255, 255, 255);
    int score = 0;
    for (auto _ : state) {
        DrawFormattedText(10, 10, white, "SCORE %08d", changing ? ++score : 1234);
    }
}
BENCHMARK(TextLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
