// Drawing images into the selected draw target: plain, stretched, rotated and in part, in the blend mode.
#include <cmath>

#include "platform/kit_draw.h"
#include "platform/media/media_internal.h"

namespace {

// Far beyond any screen; larger pictures are refused rather than built.
constexpr long long kLargestDrawnSide = 16384;

int g_blendMode = 0;
int g_blendValue = 255;

// Resolves a handle to what can be drawn; false for bad handles and for a target drawn onto itself.
bool PrepareView(int handle, int transparent, MediaImageView* view) {
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr) return false;
    MediaWaitWhileInactive();
    if (!MediaImageViewOf(handle, transparent != 0, view)) return false;
    if (view->texture == SDL_GetRenderTarget(renderer)) return false;
    SDL_SetTextureScaleMode(view->texture, MediaSampling() == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    MediaApplyBlend(view->texture, transparent != 0);
    return true;
}

int Copy(const MediaImageView& view, const SDL_Rect& source, const SDL_Rect& destination, bool mirror) {
    SDL_Renderer* renderer = MediaRenderer();
    const int result = mirror ? SDL_RenderCopyEx(renderer, view.texture, &source, &destination, 0.0, nullptr,
                                                 SDL_FLIP_HORIZONTAL)
                              : SDL_RenderCopy(renderer, view.texture, &source, &destination);
    return result == 0 ? 0 : -1;
}

} // namespace

void MediaApplyBlend(SDL_Texture* texture, bool keyed) {
    switch (g_blendMode) {
    case 1:
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(g_blendValue));
        break;
    case 2:
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(g_blendValue));
        break;
    default:
        // Without blending the keyed texture still needs its alpha to leave transparent pixels undrawn.
        SDL_SetTextureBlendMode(texture, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, 255);
        break;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
}

int SetBlendMode(int mode, int value) {
    // Subtractive and multiplicative blending are not offered; the setting in force stays.
    if (mode < 0 || mode > 2) return -1;
    g_blendMode = mode;
    g_blendValue = value < 0 ? 0 : value > 255 ? 255 : value;
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    const SDL_Rect destination = {x, y, view.source.w, view.source.h};
    return Copy(view, view.source, destination, false);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    const long long width = static_cast<long long>(x2) - x1, height = static_cast<long long>(y2) - y1;
    if (width <= 0 || height <= 0) return 0; // an empty rectangle (an empty gauge) draws nothing
    if (width > kLargestDrawnSide || height > kLargestDrawnSide) return -1;
    const SDL_Rect destination = {x1, y1, static_cast<int>(width), static_cast<int>(height)};
    return Copy(view, view.source, destination, false);
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    if (!std::isfinite(scale) || !std::isfinite(angle) || scale <= 0.0) return 0;
    // The software renderer builds the turned picture at its full size; refuse absurd sizes.
    if (view.source.w * scale > kLargestDrawnSide || view.source.h * scale > kLargestDrawnSide) return -1;
    const float width = static_cast<float>(view.source.w * scale);
    const float height = static_cast<float>(view.source.h * scale);
    const SDL_FRect destination = {static_cast<float>(x) - width / 2.0f,
                                   static_cast<float>(y) - height / 2.0f, width, height};
    const double degrees = angle * 180.0 / M_PI; // SDL turns clockwise on screen for a positive angle
    const int result = SDL_RenderCopyExF(MediaRenderer(), view.texture, &view.source, &destination, degrees,
                                         nullptr, mirror != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return result == 0 ? 0 : -1;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transparent,
                  int mirror) {
    if (width <= 0 || height <= 0) return -1;
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    // Keep the part inside the image: a sub-image must not show its neighbours on the shared sheet.
    const long long leftCut = srcX < 0 ? -static_cast<long long>(srcX) : 0;
    const long long topCut = srcY < 0 ? -static_cast<long long>(srcY) : 0;
    const long long rightEnd = static_cast<long long>(srcX) + width;
    const long long bottomEnd = static_cast<long long>(srcY) + height;
    const long long rightCut = rightEnd > view.source.w ? rightEnd - view.source.w : 0;
    const long long bottomCut = bottomEnd > view.source.h ? bottomEnd - view.source.h : 0;
    const long long visibleW = width - leftCut - rightCut;
    const long long visibleH = height - topCut - bottomCut;
    if (visibleW <= 0 || visibleH <= 0) return 0;
    const SDL_Rect source = {view.source.x + static_cast<int>(srcX + leftCut),
                             view.source.y + static_cast<int>(srcY + topCut), static_cast<int>(visibleW),
                             static_cast<int>(visibleH)};
    const long long shiftX = mirror != 0 ? rightCut : leftCut;
    const SDL_Rect destination = {static_cast<int>(x + shiftX), static_cast<int>(y + topCut),
                                  static_cast<int>(visibleW), static_cast<int>(visibleH)};
    return Copy(view, source, destination, mirror != 0);
}
