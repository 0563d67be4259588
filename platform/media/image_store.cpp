// Image handles: sheets decoded from BMP, sub-images sharing a sheet's textures, and draw targets.
// A handle is its slot number; a slot stays occupied while sub-images still draw from its textures.
#include <cstring>
#include <vector>

#include "platform/kit_draw.h"
#include "platform/kit_file.h"
#include "platform/kit_window.h"
#include "platform/media/media_internal.h"

namespace {

constexpr int kMaxImages = 4096;
constexpr int kLargestImageSide = 8192;

enum class ImageKind : unsigned char { Free, Sheet, SubImage, DrawTarget };

struct ImageSlot {
    ImageKind kind;
    bool live;           // the handle may be used; a released sheet stays while its sub-images hold it
    int root;            // the slot that owns the textures (itself for sheets and draw targets)
    int holders;         // on a root: live handles that draw from its textures, itself included
    SDL_Rect rect;       // the image inside the root's textures
    SDL_Texture* keyed;  // transparent pixels have alpha 0
    SDL_Texture* opaque; // every pixel drawn; the same texture as keyed for draw targets
    SDL_Surface* pixels; // sheets: the keyed pixels, kept for reading back
};

ImageSlot g_images[kMaxImages];
int g_selectedTarget = kBackBuffer;
int g_sampling = 0;
Uint8 g_keyRed = 0, g_keyGreen = 255, g_keyBlue = 0;

ImageSlot* LiveSlot(int handle) {
    if (handle <= 0 || handle >= kMaxImages) return nullptr;
    ImageSlot* slot = &g_images[handle];
    return slot->kind != ImageKind::Free && slot->live ? slot : nullptr;
}

int TakeFreeSlot() {
    for (int i = 1; i < kMaxImages; ++i) {
        if (g_images[i].kind == ImageKind::Free) return i;
    }
    return -1;
}

void DestroyRoot(ImageSlot* root) {
    if (root->opaque != nullptr && root->opaque != root->keyed) SDL_DestroyTexture(root->opaque);
    if (root->keyed != nullptr) SDL_DestroyTexture(root->keyed);
    SDL_FreeSurface(root->pixels);
    std::memset(root, 0, sizeof *root);
}

// Drops one holder from a root and frees it when nothing draws from it any more.
void ReleaseRootHold(int rootIndex) {
    ImageSlot* root = &g_images[rootIndex];
    if (--root->holders <= 0) DestroyRoot(root);
}

SDL_Texture* TextureFromPixels(SDL_Renderer* renderer, const SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             surface->w, surface->h);
    if (texture == nullptr) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Decodes a BMP held in memory into keyed ARGB pixels: the transparent colour gets alpha 0, the rest 255.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Checks the header before the decoder sizes its pixels by it: a few corrupt bytes must not ask for
// gigabytes. Uncompressed pixel rows must all be in the file.
bool BmpHeaderIsSound(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t dataOffset = Little(bytes, 10, 4);
    const std::uint32_t headerSize = Little(bytes, 14, 4);
    long long width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {
        width = static_cast<std::int16_t>(Little(bytes, 18, 2));
        height = static_cast<std::int16_t>(Little(bytes, 20, 2));
        bitsPerPixel = Little(bytes, 24, 2);
    } else {
        if (bytes.size() < 34) return false;
        width = static_cast<std::int32_t>(Little(bytes, 18, 4));
        height = static_cast<std::int32_t>(Little(bytes, 22, 4));
        bitsPerPixel = Little(bytes, 28, 2);
        compression = Little(bytes, 30, 4);
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kLargestImageSide || height > kLargestImageSide) return false;
    if (bitsPerPixel <= 0 || bitsPerPixel > 32) return false;
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed) return true;
    const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return static_cast<long long>(dataOffset) + rowBytes * height <= static_cast<long long>(bytes.size());
}

SDL_Surface* DecodeBmp(const std::vector<unsigned char>& bytes) {
    if (!BmpHeaderIsSound(bytes)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return nullptr;
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 1);
    if (decoded == nullptr) return nullptr;
    SDL_Surface* pixels = nullptr;
    if (decoded->w > 0 && decoded->h > 0 && decoded->w <= kLargestImageSide &&
        decoded->h <= kLargestImageSide)
        pixels = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (pixels == nullptr) return nullptr;
    const Uint32 key = (Uint32{g_keyRed} << 16) | (Uint32{g_keyGreen} << 8) | g_keyBlue;
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            const Uint32 rgb = row[x] & 0x00FFFFFFu;
            row[x] = rgb == key ? rgb : (rgb | 0xFF000000u);
        }
    }
    return pixels;
}

SDL_Texture* OpaqueTexture(SDL_Renderer* renderer, const SDL_Surface* keyed) {
    SDL_Surface* copy =
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(keyed), SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) return nullptr;
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_Texture* texture = TextureFromPixels(renderer, copy);
    SDL_FreeSurface(copy);
    return texture;
}

} // namespace

int LoadImageFile(const char* path, int flags) {
    (void)flags; // 0 asks for an ordinary drawable image, the only kind there is
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr || path == nullptr) return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    std::vector<unsigned char> bytes;
    if (KitReadWholeFile(path, &bytes) != 0) return -1;
    SDL_Surface* pixels = DecodeBmp(bytes);
    if (pixels == nullptr) return -1;
    ImageSlot slot = {};
    slot.pixels = pixels;
    slot.keyed = TextureFromPixels(renderer, pixels);
    slot.opaque = slot.keyed != nullptr ? OpaqueTexture(renderer, pixels) : nullptr;
    if (slot.keyed == nullptr || slot.opaque == nullptr) {
        DestroyRoot(&slot);
        return -1;
    }
    SDL_SetTextureBlendMode(slot.keyed, SDL_BLENDMODE_BLEND);
    slot.kind = ImageKind::Sheet;
    slot.live = true;
    slot.root = index;
    slot.holders = 1;
    slot.rect = {0, 0, pixels->w, pixels->h};
    g_images[index] = slot;
    return index;
}

int DeriveSubImage(int x, int y, int w, int h, int sourceHandle) {
    const ImageSlot* source = LiveSlot(sourceHandle);
    if (source == nullptr) return -1;
    if (x < 0 || y < 0 || x >= source->rect.w || y >= source->rect.h) return -1;
    // An empty or negative rectangle would make an image no drawing could use and a size no caller expects.
    if (w <= 0 || h <= 0) return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    ImageSlot slot = {};
    slot.kind = ImageKind::SubImage;
    slot.live = true;
    slot.root = source->root;
    slot.rect.x = source->rect.x + x;
    slot.rect.y = source->rect.y + y;
    slot.rect.w = w < source->rect.w - x ? w : source->rect.w - x;
    slot.rect.h = h < source->rect.h - y ? h : source->rect.h - y;
    g_images[index] = slot;
    ++g_images[slot.root].holders;
    return index;
}

int GetImageSize(int handle, int* width, int* height) {
    const ImageSlot* slot = LiveSlot(handle);
    // A bad handle reports a 0 x 0 image, so a caller that ignores the result never reads garbage.
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    if (slot == nullptr) return -1;
    if (width != nullptr) *width = slot->rect.w;
    if (height != nullptr) *height = slot->rect.h;
    return 0;
}

int CreateDrawTarget(int width, int height, int withAlpha) {
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr || width <= 0 || height <= 0 || width > kLargestImageSide ||
        height > kLargestImageSide)
        return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) return -1;
    // A new target starts cleared, like one cleared by ClearDrawTarget.
    SDL_SetRenderTarget(renderer, texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, withAlpha != 0 ? 0 : 255);
    SDL_RenderClear(renderer);
    ImageSlot slot = {};
    slot.kind = ImageKind::DrawTarget;
    slot.live = true;
    slot.root = index;
    slot.holders = 1;
    slot.rect = {0, 0, width, height};
    slot.keyed = texture;
    slot.opaque = texture;
    g_images[index] = slot;
    MediaRestoreSelectedTarget();
    return index;
}

int SelectDrawTarget(int handle) {
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr) return -1;
    MediaWaitWhileInactive();
    if (handle != kBackBuffer && MediaDrawTargetTexture(handle) == nullptr) return -1;
    g_selectedTarget = handle;
    MediaRestoreSelectedTarget();
    return 0;
}

int ClearDrawTarget() {
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr) return -1;
    MediaWaitWhileInactive();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    return SDL_RenderClear(renderer) == 0 ? 0 : -1;
}

int SetTransparentColor(int red, int green, int blue) {
    auto clamp = [](int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); };
    g_keyRed = clamp(red);
    g_keyGreen = clamp(green);
    g_keyBlue = clamp(blue);
    return 0;
}

int SetImageSampling(int mode) {
    g_sampling = mode < 0 ? 0 : mode > 2 ? 2 : mode;
    return 0;
}

int MediaSampling() {
    return g_sampling;
}

bool MediaImageViewOf(int handle, bool transparent, MediaImageView* view) {
    const ImageSlot* slot = LiveSlot(handle);
    if (slot == nullptr) return false;
    const ImageSlot& root = g_images[slot->root];
    view->texture = transparent ? root.keyed : root.opaque;
    view->source = slot->rect;
    return view->texture != nullptr;
}

SDL_Texture* MediaDrawTargetTexture(int handle) {
    const ImageSlot* slot = LiveSlot(handle);
    return slot != nullptr && slot->kind == ImageKind::DrawTarget ? slot->keyed : nullptr;
}

int MediaSelectedTarget() {
    return g_selectedTarget;
}

void MediaRestoreSelectedTarget() {
    SDL_Renderer* renderer = MediaRenderer();
    if (renderer == nullptr) return;
    SDL_SetRenderTarget(renderer,
                        g_selectedTarget == kBackBuffer ? nullptr : MediaDrawTargetTexture(g_selectedTarget));
}

bool MediaIsImageHandle(int handle) {
    return LiveSlot(handle) != nullptr;
}

int MediaDeleteImage(int handle) {
    ImageSlot* slot = LiveSlot(handle);
    if (slot == nullptr) return -1;
    const int root = slot->root;
    slot->live = false;
    if (g_selectedTarget == handle) {
        // Drawing goes back to the back buffer rather than into a released target.
        g_selectedTarget = kBackBuffer;
        MediaRestoreSelectedTarget();
    }
    if (root != handle) std::memset(slot, 0, sizeof *slot);
    ReleaseRootHold(root);
    return 0;
}

void MediaReleaseAllImages() {
    for (ImageSlot& slot : g_images) {
        if (slot.kind != ImageKind::Free && slot.root == static_cast<int>(&slot - g_images)) {
            DestroyRoot(&slot);
        }
    }
    std::memset(g_images, 0, sizeof g_images);
    g_selectedTarget = kBackBuffer;
    g_keyRed = 0;
    g_keyGreen = 255;
    g_keyBlue = 0;
}

bool MediaReadImagePixels(int handle, std::uint32_t* pixels, int width, int height) {
    const ImageSlot* slot = LiveSlot(handle);
    if (slot == nullptr || width != slot->rect.w || height != slot->rect.h) return false;
    const ImageSlot& root = g_images[slot->root];
    if (root.kind == ImageKind::DrawTarget) {
        SDL_Renderer* renderer = MediaRenderer();
        SDL_SetRenderTarget(renderer, root.keyed);
        const int read =
            SDL_RenderReadPixels(renderer, &slot->rect, SDL_PIXELFORMAT_RGBA8888, pixels, width * 4);
        MediaRestoreSelectedTarget();
        return read == 0;
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(root.pixels->pixels) +
                                                          (slot->rect.y + y) * root.pixels->pitch);
        for (int x = 0; x < width; ++x) {
            const Uint32 argb = row[slot->rect.x + x];
            pixels[y * width + x] = (argb << 8) | (argb >> 24);
        }
    }
    return true;
}
