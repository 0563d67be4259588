// The window, the kit's lifetime, the message pump and presenting with 60-steps-per-second pacing.
// Every frame is composed on the CPU in one 640 x 480 frame buffer; the window uploads it once per frame,
// headless keeps it as it is, so both run the same drawing code.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/kit_core.h"
#include "platform/media/kit_draw.h"
#include "platform/file/kit_file.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "platform/media/media_internal.h"

namespace {

// What failed, followed by SDL's reason.
void NoticeWithSdlError(const char* what) {
    const std::string text = std::string(what) + SDL_GetError();
    WriteKitNotice(text.c_str());
}

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct WindowState {
    char title[256]; // code page 932, as the game gave it
    int windowed = 1;
    int logEnabled = 0;
    int iconResource = 0;
    int runWhileInactive = 1;
    bool headless = false;

    bool started = false;
    bool closed = false;
    bool active = true;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr; // presents through a streaming texture
    SDL_Texture* upload = nullptr;
    // The frame buffer seen as an SDL surface, made once, when presenting by copying into the window's
    // own surface instead.
    SDL_Surface* frameSurface = nullptr;
    pixman_image_t* frame = nullptr;
    bool vsyncPaced = false;
    Uint64 nextTick = 0;
};

WindowState g_window = {"",   1,       0,       0,       1,       false,   false, false,
                        true, nullptr, nullptr, nullptr, nullptr, nullptr, false, 0};
int g_presenterWay = 0; // 0 the kit's choice, 1 streaming texture, 2 window surface

bool CreateFrameBuffer() {
    g_window.frame = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight, nullptr, 0);
    return g_window.frame != nullptr;
}

const std::uint32_t* FramePixels() {
    return pixman_image_get_data(g_window.frame);
}

void ApplyTitle() {
    if (g_window.window == nullptr) return;
    char utf8[1024];
    ConvertCp932ToUtf8(g_window.title, utf8, sizeof utf8);
    SDL_SetWindowTitle(g_window.window, utf8);
}

// There are no program resources on this platform; any icon resource gets the kit's own small icon.
void ApplyIcon() {
    if (g_window.window == nullptr || g_window.iconResource == 0) return;
    constexpr int kSize = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < kSize; ++x) {
            const int dx = 2 * x - kSize + 1, dy = 2 * y - kSize + 1;
            const bool inside = dx * dx + dy * dy < kSize * kSize;
            const bool quill = x + y >= kSize - 3 && x + y <= kSize + 1 && x > 6 && x < kSize - 6;
            row[x] = !inside ? 0x00000000u : quill ? 0xFF202040u : 0xFFE8D8A0u;
        }
    }
    SDL_SetWindowIcon(g_window.window, icon);
    SDL_FreeSurface(icon);
}

bool DisplayRunsAt60Hz() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(g_window.window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

// llvmpipe, softpipe and their kin: GL drawn by the CPU.
bool RendererIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)
        return true;
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (name == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return SDL_strstr(text, "llvmpipe") != nullptr || SDL_strstr(text, "softpipe") != nullptr ||
           SDL_strstr(text, "Software") != nullptr || SDL_strstr(text, "SWR") != nullptr;
}

void CloseTexturePresenter() {
    if (g_window.upload != nullptr) SDL_DestroyTexture(g_window.upload);
    g_window.upload = nullptr;
    if (g_window.renderer != nullptr) SDL_DestroyRenderer(g_window.renderer);
    g_window.renderer = nullptr;
    g_window.vsyncPaced = false;
}

// A renderer and a streaming texture the frame is uploaded to. With vsyncOnly, only a GPU renderer whose
// presents wait for the retrace is kept.
void OpenTexturePresenter(bool vsyncOnly) {
    g_window.renderer =
        SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (g_window.renderer == nullptr && !vsyncOnly)
        g_window.renderer = SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_SOFTWARE);
    if (g_window.renderer == nullptr) return;
    SDL_RendererInfo info;
    g_window.vsyncPaced = DisplayRunsAt60Hz() && SDL_GetRendererInfo(g_window.renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (vsyncOnly && (!g_window.vsyncPaced || RendererIsSoftware(g_window.renderer))) {
        CloseTexturePresenter();
        return;
    }
    g_window.upload = SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_XRGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (g_window.upload == nullptr) {
        CloseTexturePresenter();
        return;
    }
    SDL_SetTextureBlendMode(g_window.upload, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(g_window.renderer, kScreenWidth, kScreenHeight);
}

// The window's own framebuffer (shared memory on X11), not one SDL would back with a GL texture.
bool OpenSurfacePresenter() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(g_window.window) == nullptr) return false;
    g_window.frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixman_image_get_data(g_window.frame), kScreenWidth, kScreenHeight, 32,
        pixman_image_get_stride(g_window.frame), SDL_PIXELFORMAT_XRGB8888);
    if (g_window.frameSurface == nullptr) return false;
    SDL_SetSurfaceBlendMode(g_window.frameSurface, SDL_BLENDMODE_NONE);
    return true;
}

// SDL falls back on its own to a driver that shows nothing (offscreen, dummy) when no display answers;
// a player would then face a game running where nobody can see it. Those drivers count only when asked
// for by name, as the tests do.
bool OnlyAnInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || (asked != nullptr && asked[0] != '\0')) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

int OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoticeWithSdlError("cannot open a display: ");
        return -1;
    }
    if (OnlyAnInvisibleDriver()) {
        WriteKitNotice("cannot open a display: no display is available (is DISPLAY or WAYLAND_DISPLAY set?)");
        SDL_Quit();
        return -1;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (g_window.windowed == 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                       kScreenHeight, flags);
    if (g_window.window == nullptr) {
        NoticeWithSdlError("cannot open a display: ");
        SDL_Quit();
        return -1;
    }
    if (!CreateFrameBuffer()) {
        WriteKitNotice("cannot start the kit: out of memory");
        SDL_DestroyWindow(g_window.window);
        g_window.window = nullptr;
        SDL_Quit();
        return -1;
    }
    ApplyTitle();
    ApplyIcon();
    g_window.vsyncPaced = false;
    // A display at 60 Hz whose GPU waits for the retrace gets the streaming texture and vsync pacing.
    // Elsewhere, and on a software GL (a VM, a remote desktop, a laptop without drivers), where drawing a
    // textured quad costs several milliseconds of CPU per frame, the frame is copied into the window's
    // own framebuffer and the timer paces.
    const int way = g_presenterWay;
    if (way == 1 || (way == 0 && DisplayRunsAt60Hz())) OpenTexturePresenter(way == 0);
    if (g_window.upload == nullptr && OpenSurfacePresenter()) return 0;
    if (g_window.upload == nullptr) OpenTexturePresenter(false);
    if (g_window.upload == nullptr) {
        NoticeWithSdlError("cannot draw on the display: ");
        pixman_image_unref(g_window.frame);
        g_window.frame = nullptr;
        SDL_DestroyWindow(g_window.window);
        g_window.window = nullptr;
        SDL_Quit();
        return -1;
    }
    return 0;
}

// One upload of the finished frame and its presentation.
void ShowFrame() {
    if (g_window.upload != nullptr) {
        SDL_UpdateTexture(g_window.upload, nullptr, FramePixels(), pixman_image_get_stride(g_window.frame));
        SDL_RenderClear(g_window.renderer);
        SDL_RenderCopy(g_window.renderer, g_window.upload, nullptr, nullptr);
        SDL_RenderPresent(g_window.renderer);
        return;
    }
    SDL_Surface* frame = g_window.frameSurface;
    if (frame == nullptr) return;
    // The window's surface may have been remade (a mode change); it is fetched afresh each frame.
    SDL_Surface* surface = SDL_GetWindowSurface(g_window.window);
    if (surface == nullptr) return;
    if (surface->w == kScreenWidth && surface->h == kScreenHeight) {
        SDL_BlitSurface(frame, nullptr, surface, nullptr);
    } else {
        // Full screen: the frame scaled to fit, its shape kept, black around it.
        const double scale = std::min(static_cast<double>(surface->w) / kScreenWidth,
                                      static_cast<double>(surface->h) / kScreenHeight);
        const int w = static_cast<int>(kScreenWidth * scale), h = static_cast<int>(kScreenHeight * scale);
        SDL_Rect fit = {(surface->w - w) / 2, (surface->h - h) / 2, w, h};
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_BlitScaled(frame, nullptr, surface, &fit);
    }
    SDL_UpdateWindowSurface(g_window.window);
}

int OpenHeadless() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        NoticeWithSdlError("cannot start the kit: ");
        return -1;
    }
    if (!CreateFrameBuffer()) {
        WriteKitNotice("cannot start the kit: out of memory");
        SDL_Quit();
        return -1;
    }
    g_window.vsyncPaced = false;
    return 0;
}

// Some drivers accept vsync and then do not wait for the retrace; after a run of presents far quicker
// than a 60 Hz retrace allows, the timer takes over the pacing.
void CheckVsyncReallyWaits(Uint64 now, Uint64 period) {
    static Uint64 lastPresent = 0;
    static int quickPresents = 0;
    if (lastPresent != 0 && now - lastPresent < period / 2) {
        if (++quickPresents >= 30) g_window.vsyncPaced = false;
    } else {
        quickPresents = 0;
    }
    lastPresent = now;
}

// Sleeps to the next 1/60 s tick where the display's retrace does not pace us.
void PaceFrame() {
    if (g_window.headless) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (g_window.vsyncPaced) {
        CheckVsyncReallyWaits(now, period);
        return;
    }
    // After a long stall (loading, a debugger) start afresh instead of racing to catch up.
    if (g_window.nextTick == 0 || now > g_window.nextTick + 4 * period) g_window.nextTick = now;
    g_window.nextTick += period;
    // One sleep to the tick, not a spin through its last millisecond: the wait costs no CPU.
    while (now < g_window.nextTick) {
        const Uint64 leftNs = (g_window.nextTick - now) * 1000000000 / frequency;
        const timespec wait = {static_cast<time_t>(leftNs / 1000000000),
                               static_cast<long>(leftNs % 1000000000)};
        nanosleep(&wait, nullptr);
        now = SDL_GetPerformanceCounter();
    }
}

void ApplyLogSettings() {
    char path[1100];
    char directory[1024];
    if (getcwd(directory, sizeof directory) != nullptr) {
        std::snprintf(path, sizeof path, "%s/Log.txt", directory);
        SetKitLogFilePath(path);
    }
    SetKitLogEnabled(g_window.logEnabled);
}

} // namespace

pixman_image_t* MediaBackBuffer() {
    return g_window.frame;
}
bool MediaStarted() {
    return g_window.started;
}
bool MediaHeadless() {
    return g_window.started ? g_window.window == nullptr : g_window.headless;
}

void MediaHandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        g_window.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            g_window.closed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_window.active = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_window.active = true;
            break;
        default:
            break;
        }
    }
    MediaInputEvent(event);
}

void MediaWaitWhileInactive() {
    if (!g_window.started || g_window.runWhileInactive != 0 || g_window.window == nullptr) return;
    bool waited = false;
    while (!g_window.active && !g_window.closed) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0) MediaHandleEvent(event);
        waited = true;
    }
    if (waited) g_window.nextTick = 0;
}

int SetWindowTitle(const char* title) {
    CopyStringBounded(g_window.title, sizeof g_window.title, title != nullptr ? title : "");
    ApplyTitle();
    return 0;
}

int ChangeWindowMode(int windowed) {
    g_window.windowed = windowed != 0 ? 1 : 0;
    if (g_window.window == nullptr) return 0;
    const Uint32 mode = g_window.windowed != 0 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_SetWindowFullscreen(g_window.window, mode) == 0 ? 0 : -1;
}

int SetLogFileEnabled(int enabled) {
    g_window.logEnabled = enabled != 0 ? 1 : 0;
    SetKitLogEnabled(g_window.logEnabled);
    return 0;
}

int SetWindowIconResource(int resourceId) {
    g_window.iconResource = resourceId;
    ApplyIcon();
    return 0;
}

int SetRunWhileInactive(int run) {
    g_window.runWhileInactive = run != 0 ? 1 : 0;
    return 0;
}

void KitTestUseHeadless(bool on) {
    if (!g_window.started) g_window.headless = on;
}

void KitTestChoosePresenter(int way) {
    g_presenterWay = way;
}

int StartKit() {
    if (g_window.started) return 0;
    g_window.closed = false;
    g_window.active = true;
    g_window.nextTick = 0;
    const int opened = g_window.headless ? OpenHeadless() : OpenWindow();
    if (opened != 0) return -1;
    g_window.started = true;
    ForgetKitNoticeKeys();
    SetKitCharSet(KitCharSetFromCodePage(932));
    ApplyLogSettings();
    KitFileLayerStart();
    MediaStartSound(!g_window.headless);
    MediaStartInput(!g_window.headless);
    SeamResetFrames();
    ClearDrawTarget();
    return 0;
}

int EndKit() {
    if (!g_window.started) return -1;
    MediaReleaseText();
    MediaReleaseAllImages();
    MediaEndSound();
    MediaEndInput();
    MediaReleaseBlendMasks();
    CloseTexturePresenter();
    SDL_FreeSurface(g_window.frameSurface);
    g_window.frameSurface = nullptr;
    if (g_window.window != nullptr) SDL_DestroyWindow(g_window.window);
    g_window.window = nullptr;
    pixman_image_unref(g_window.frame);
    g_window.frame = nullptr;
    KitFileLayerEnd();
    SDL_Quit();
    g_window.started = false;
    return 0;
}

int PumpMessages() {
    if (!g_window.started) return -1;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) MediaHandleEvent(event);
    MediaWaitWhileInactive();
    if (SeamPumpShouldEnd()) g_window.closed = true;
    return g_window.closed ? -1 : 0;
}

int PresentFrame() {
    if (!g_window.started) return -1;
    MediaWaitWhileInactive();
    if (g_window.window == nullptr || SeamWantsFrames()) SeamKeepFrame(FramePixels());
    ShowFrame();
    PaceFrame();
    SeamFramePresented();
    return 0;
}
