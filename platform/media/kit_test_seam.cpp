// The test seam: scripted input, frame counting and capture, the sound-call log.
#include <cstring>

#include "platform/core/kit_core.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "platform/media/media_internal.h"

namespace {

constexpr int kScreenPixels = 640 * 480;
// A long headless run must not grow without bound; later calls are not kept.
constexpr std::size_t kSoundLogLimit = 65536;

// Held state of each scripted key, indexed by key code; codes outside 0..255 are ignored when set
// and read as not held.
bool g_keys[256];
int g_padBits = 0;
KitTestFrameHook g_hook = nullptr;
void* g_hookUser = nullptr;
int g_endAfter = 0;
int g_presented = 0;
// Set by the first KitTestCaptureFrame; until then a windowed PresentFrame keeps no copy of the
// frame.
bool g_wantFrames = false;
bool g_haveFrame = false;
std::uint32_t g_frame[kScreenPixels];

std::vector<std::string>& SoundLog() {
    static std::vector<std::string> log;
    return log;
}

} // namespace

bool SeamKeyDown(int keyCode) {
    return keyCode >= 0 && keyCode < 256 && g_keys[keyCode];
}
int SeamPadBits() {
    return g_padBits;
}

// Counts the frame first, so the hook sees the new total, 1 for the first frame of a run.
int SeamFramePresented() {
    ++g_presented;
    if (g_hook != nullptr) g_hook(g_presented, g_hookUser);
    return g_presented;
}

// With KitTestEndPumpAfter(3), this turns true once the third frame is presented; 0 keeps it
// false.
bool SeamPumpShouldEnd() {
    return g_endAfter > 0 && g_presented >= g_endAfter;
}

// Only headless runs log; once the limit is reached, further calls are dropped rather than
// replacing old ones.
void SeamRecordSound(const char* text) {
    if (!MediaHeadless()) return;
    std::vector<std::string>& log = SoundLog();
    if (log.size() < kSoundLogLimit) log.emplace_back(text);
}

void SeamKeepFrame(const std::uint32_t* pixels) {
    // The back buffer's 0x00RRGGBB (top byte unused) becomes 0xRRGGBBAA with full alpha, e.g.
    // 0x00112233 gives 0x112233FF.
    for (int i = 0; i < kScreenPixels; ++i) g_frame[i] = (pixels[i] << 8) | 0xFFu;
    g_haveFrame = true;
}

// StartKit calls this, so counts restart each run; the hook and the end-after limit stay as set.
void SeamResetFrames() {
    g_presented = 0;
    g_haveFrame = false;
}

bool SeamWantsFrames() {
    return g_wantFrames;
}

void KitTestSetKey(int keyCode, bool down) {
    if (keyCode >= 0 && keyCode < 256) g_keys[keyCode] = down;
}

// Also clears the pad bits, so no scripted input carries over.
void KitTestReleaseAllKeys() {
    std::memset(g_keys, 0, sizeof g_keys);
    g_padBits = 0;
}

void KitTestSetPadBits(int bits) {
    g_padBits = bits;
}

void KitTestSetFrameHook(KitTestFrameHook hook, void* user) {
    g_hook = hook;
    g_hookUser = user;
}

void KitTestEndPumpAfter(int frames) {
    g_endAfter = frames > 0 ? frames : 0;
}

int KitTestPresentedFrames() {
    return g_presented;
}

std::vector<std::uint32_t> KitTestCaptureFrame() {
    g_wantFrames = true; // a windowed run keeps frames from now on
    if (!g_haveFrame) return {};
    return std::vector<std::uint32_t>(g_frame, g_frame + kScreenPixels);
}

std::vector<std::uint32_t> KitTestCaptureImage(int handle, int* width, int* height) {
    int w = 0, h = 0;
    if (GetImageSize(handle, &w, &h) != 0) {
        if (width != nullptr) *width = 0;
        if (height != nullptr) *height = 0;
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // A failed read yields an empty vector with both sizes reported as 0, as for a bad handle.
    if (!MediaReadImagePixels(handle, pixels.data(), w, h)) pixels.clear();
    if (width != nullptr) *width = pixels.empty() ? 0 : w;
    if (height != nullptr) *height = pixels.empty() ? 0 : h;
    return pixels;
}

const std::vector<std::string>& KitTestSoundLog() {
    return SoundLog();
}
void KitTestClearSoundLog() {
    SoundLog().clear();
}

int KitTestOpenPlainFiles() {
    return PlainFileOpenCount();
}

int KitTestScancodeOf(int keyCode) {
    return static_cast<int>(MediaScancodeOf(keyCode));
}

std::size_t KitTestCp932ToUtf8(const char* text, char* out, std::size_t capacity) {
    return ConvertCp932ToUtf8(text, out, capacity);
}
