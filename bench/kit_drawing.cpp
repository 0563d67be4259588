// Cost of the kit's drawing into its frame buffer, headless: a busy stage frame of sprites and text, the
// kit frame of 2,000 keyed and 300 additive sprites with 20 text lines, and text that changes every
// frame (the score) against text that does not. Every iteration draws the same frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_data.h"
#include "game/frame.h"
#include "game/image_table.h"
#include "game/scene_loop.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"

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
    for (auto _ : state) {
        SelectDrawTarget(kit.target);
        ClearDrawTarget();
        for (int i = 0; i < sprites; ++i) {
            const int cell = kit.cells[i % kit.cells.size()];
            const int x = (i * 37) % 640, y = (i * 53) % 480;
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
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageLikeFrame)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

// The game's own sheets: clear, 2,000 colour-keyed 32 x 32 sprites, 300 additive 96 x 96 sprites, 20
// lines of text, the copy to the back buffer and the present.
void KitFrame(benchmark::State& state) {
    if (!EnterBenchDataFolder() || StartKit() != 0) {
        state.SkipWithError("no headless kit or data set");
        return;
    }
    SetImageSampling(0);
    FrameTarget = CreateDrawTarget(640, 480, 0);
    SetTransparentColor(0, 255, 0);
    LoadImages();
    const int sprite = ImageTable[1011]; // an enemy bullet: 32 x 32 with transparent corners
    const int glow = ImageTable[1104];   // an explosion frame: 96 x 96
    const int white = MakeColor(255, 255, 255);
    SetUpFont(16, 0, 2);
    for (auto _ : state) {
        BeginFrame();
        for (int i = 0; i < 2000; ++i) DrawImage((i * 37) % 620, (i * 53) % 460, sprite, 1);
        SetBlendMode(2, 200);
        for (int i = 0; i < 300; ++i) DrawImage((i * 71) % 560, (i * 29) % 400, glow, 1);
        SetBlendMode(0, 255);
        for (int line = 0; line < 20; ++line)
            DrawTextAt(10, 10 + 22 * line, "SCORE 0012345  STAGE 3  TIME 120", white, 0);
        PresentFrameTarget();
    }
    EndKit();
}
BENCHMARK(KitFrame)->Unit(benchmark::kMicrosecond);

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
