// Image handles: sheets decoded from BMP, sub-images that are views over a sheet's pixels, and draw targets.
// A handle is its slot number; a slot stays occupied while sub-images still draw from its pixels.
#include <cstring>
#include <string>
#include <vector>

#include "platform/media/kit_draw.h"
#include "platform/file/kit_file.h"
#include "platform/media/kit_window.h"
#include "platform/media/media_internal.h"

namespace {

constexpr int kMaxImages = 4096;
constexpr int kLargestImageSide = 8192;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

enum class ImageKind : unsigned char { Free, Sheet, SubImage, DrawTarget };

struct ImageSlot {
    ImageKind kind;
    bool live;              // the handle may be used; a released sheet stays while its sub-images hold it
    int root;               // the slot that owns the pixels (itself for sheets and draw targets)
    int holders;            // on a root: live handles that draw from its pixels, itself included
    SDL_Rect rect;          // the image inside the root's pixels
    pixman_image_t* keyed;  // premultiplied; the transparent colour has alpha 0
    pixman_image_t* opaque; // every pixel drawn; the same image as keyed for draw targets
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

void UnrefViews(ImageSlot* slot) {
    if (slot->opaque != nullptr && slot->opaque != slot->keyed) pixman_image_unref(slot->opaque);
    if (slot->keyed != nullptr) pixman_image_unref(slot->keyed);
    slot->keyed = slot->opaque = nullptr;
}

// Drops one holder from a root and frees it when nothing draws from it any more.
void ReleaseRootHold(int rootIndex) {
    ImageSlot* root = &g_images[rootIndex];
    if (--root->holders > 0) return;
    UnrefViews(root);
    std::memset(root, 0, sizeof *root);
}

std::uint32_t* PixelRow(pixman_image_t* image, int y) {
    return pixman_image_get_data(image) +
           static_cast<std::ptrdiff_t>(y) * (pixman_image_get_stride(image) / 4);
}

// A view of part of a root's pixels: drawing it never reaches the neighbouring pixels of the sheet.
pixman_image_t* ViewOf(pixman_image_t* root, const SDL_Rect& rect) {
    return pixman_image_create_bits(pixman_image_get_format(root), rect.w, rect.h,
                                    PixelRow(root, rect.y) + rect.x, pixman_image_get_stride(root));
}

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Checks the header before the decoder sizes its pixels by it: a few corrupt bytes must not ask for
// gigabytes. Uncompressed pixel rows must all be in the file. None when it is sound, else what is wrong.
const char* BmpHeaderFault(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return "no BMP signature";
    if (bytes.size() < 26) return "header cut short";
    const std::uint32_t dataOffset = Little(bytes, 10, 4);
    const std::uint32_t headerSize = Little(bytes, 14, 4);
    long long width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {
        width = static_cast<std::int16_t>(Little(bytes, 18, 2));
        height = static_cast<std::int16_t>(Little(bytes, 20, 2));
        bitsPerPixel = Little(bytes, 24, 2);
    } else {
        if (bytes.size() < 34) return "header cut short";
        width = static_cast<std::int32_t>(Little(bytes, 18, 4));
        height = static_cast<std::int32_t>(Little(bytes, 22, 4));
        bitsPerPixel = Little(bytes, 28, 2);
        compression = Little(bytes, 30, 4);
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kLargestImageSide || height > kLargestImageSide)
        return "width or height out of range";
    if (bitsPerPixel <= 0 || bitsPerPixel > 32) return "unsupported bits per pixel";
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed) return nullptr;
    const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    if (static_cast<long long>(dataOffset) + rowBytes * height > static_cast<long long>(bytes.size()))
        return "pixel rows cut short";
    return nullptr;
}

// Tells the transparent colour apart in the file's own pixel format: a 16-bit file's green is the key
// however its five or six bits would widen to eight, and a palette entry is compared by its colour.
class KeyTest {
  public:
    explicit KeyTest(const SDL_PixelFormat* format)
        : format_(format), colourBits_(format->Rmask | format->Gmask | format->Bmask),
          keyBits_(SDL_MapRGB(format, g_keyRed, g_keyGreen, g_keyBlue) & colourBits_) {
        if (format->palette == nullptr) return;
        for (int i = 0; i < format->palette->ncolors && i < 256; ++i) {
            const SDL_Color& colour = format->palette->colors[i];
            keyedIndex_[i] = colour.r == g_keyRed && colour.g == g_keyGreen && colour.b == g_keyBlue;
        }
    }
    // Whether pixel x of a row of the decoded surface is the key.
    bool IsKey(const Uint8* row, int x) const {
        switch (format_->BytesPerPixel) {
        case 1:
            return keyedIndex_[row[x]];
        case 2: {
            Uint16 raw;
            std::memcpy(&raw, row + 2 * x, 2);
            return (raw & colourBits_) == keyBits_;
        }
        case 3: {
            const Uint8* at = row + 3 * x; // little-endian host
            return ((at[0] | (at[1] << 8) | (at[2] << 16)) & colourBits_) == keyBits_;
        }
        default: {
            Uint32 raw;
            std::memcpy(&raw, row + 4 * x, 4);
            return (raw & colourBits_) == keyBits_;
        }
        }
    }

  private:
    const SDL_PixelFormat* format_;
    Uint32 colourBits_;
    Uint32 keyBits_;
    bool keyedIndex_[256] = {};
};

// Decodes a BMP held in memory into the sheet's two forms: keyed (premultiplied, the transparent colour
// with alpha 0) and opaque (every pixel as the file has it). None when it did, else why not.
const char* DecodeBmp(const std::vector<unsigned char>& bytes, ImageSlot* slot) {
    if (const char* fault = BmpHeaderFault(bytes)) return fault;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return SDL_GetError();
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 1);
    if (decoded == nullptr) return SDL_GetError();
    SDL_Surface* pixels = nullptr;
    if (decoded->w > 0 && decoded->h > 0 && decoded->w <= kLargestImageSide &&
        decoded->h <= kLargestImageSide && decoded->format->BytesPerPixel <= 4)
        pixels = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (pixels != nullptr) {
        // Every pixel is written below, so neither image needs clearing first.
        slot->keyed = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, pixels->w, pixels->h, nullptr, 0);
        slot->opaque = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, pixels->w, pixels->h, nullptr, 0);
        slot->rect = {0, 0, pixels->w, pixels->h};
    }
    if (slot->keyed != nullptr && slot->opaque != nullptr) {
        const KeyTest key(decoded->format);
        for (int y = 0; y < pixels->h; ++y) {
            const Uint8* raw = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch;
            const auto* from =
                reinterpret_cast<const Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
            std::uint32_t* keyedRow = PixelRow(slot->keyed, y);
            std::uint32_t* opaqueRow = PixelRow(slot->opaque, y);
            for (int x = 0; x < pixels->w; ++x) {
                const std::uint32_t opaque = from[x] | kOpaqueBlack;
                opaqueRow[x] = opaque;
                keyedRow[x] = key.IsKey(raw, x) ? 0u : opaque;
            }
        }
    }
    SDL_FreeSurface(decoded);
    SDL_FreeSurface(pixels);
    if (slot->keyed == nullptr || slot->opaque == nullptr) {
        UnrefViews(slot);
        return "its pixels cannot be converted";
    }
    return nullptr;
}

int RefuseImage(const char* path, const char* why) {
    MediaNoticeLoadFailure("image", path, true, why);
    return -1;
}

} // namespace

pixman_image_t* MediaImageFromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return nullptr;
    // pixman works in 16-bit coordinates; what lies beyond the widest target is cut (a text line of
    // thousands of characters).
    const int width = argb->w < kLargestImageSide ? argb->w : kLargestImageSide;
    const int height = argb->h < kLargestImageSide ? argb->h : kLargestImageSide;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
    if (image != nullptr) {
        for (int y = 0; y < height; ++y) {
            const auto* from =
                reinterpret_cast<const Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            std::uint32_t* to = PixelRow(image, y);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = from[x], a = p >> 24;
                auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                to[x] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                        scale(p & 0xFF);
            }
        }
    }
    SDL_FreeSurface(argb);
    return image;
}

int LoadImageFile(const char* path, int flags) {
    (void)flags; // 0 asks for an ordinary drawable image, the only kind there is
    if (!MediaStarted() || path == nullptr) return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return RefuseImage(path, "no image handle left");
    // The loader first makes sure the file is there, then reads it.
    const KitFileHandle probe = KitFileOpen(path, 0, 1, 0);
    if (probe == 0) return RefuseImage(path, KitFileOpenFailure());
    KitFileClose(probe);
    std::vector<unsigned char> bytes;
    const char* unread = nullptr;
    if (KitReadWholeFile(path, &bytes, &unread) != 0) return RefuseImage(path, unread);
    ImageSlot slot = {};
    if (const char* fault = DecodeBmp(bytes, &slot))
        return RefuseImage(path, (std::string("not a valid BMP: ") + fault).c_str());
    slot.kind = ImageKind::Sheet;
    slot.live = true;
    slot.root = index;
    slot.holders = 1;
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
    const ImageSlot& root = g_images[slot.root];
    slot.keyed = ViewOf(root.keyed, slot.rect);
    slot.opaque = root.opaque == root.keyed ? slot.keyed : ViewOf(root.opaque, slot.rect);
    if (slot.keyed == nullptr || slot.opaque == nullptr) {
        UnrefViews(&slot);
        return -1;
    }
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
    if (!MediaStarted() || width <= 0 || height <= 0 || width > kLargestImageSide ||
        height > kLargestImageSide)
        return -1;
    const int index = TakeFreeSlot();
    if (index < 0) return -1;
    // A new target starts cleared: transparent with alpha, else black (pixman clears what it allocates).
    pixman_image_t* image = pixman_image_create_bits(withAlpha != 0 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                                     width, height, nullptr, 0);
    if (image == nullptr) return -1;
    ImageSlot slot = {};
    slot.kind = ImageKind::DrawTarget;
    slot.live = true;
    slot.root = index;
    slot.holders = 1;
    slot.rect = {0, 0, width, height};
    slot.keyed = image;
    slot.opaque = image;
    g_images[index] = slot;
    return index;
}

int SelectDrawTarget(int handle) {
    if (!MediaStarted()) return -1;
    MediaWaitWhileInactive();
    if (handle != kBackBuffer) {
        const ImageSlot* slot = LiveSlot(handle);
        if (slot == nullptr || slot->kind != ImageKind::DrawTarget) return -1;
    }
    g_selectedTarget = handle;
    return 0;
}

int ClearDrawTarget() {
    pixman_image_t* target = MediaSelectedTargetImage();
    if (target == nullptr) return -1;
    MediaWaitWhileInactive();
    const bool filled =
        pixman_fill(pixman_image_get_data(target), pixman_image_get_stride(target) / 4, 32, 0, 0,
                    pixman_image_get_width(target), pixman_image_get_height(target), kOpaqueBlack);
    return filled ? 0 : -1;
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
    view->image = transparent ? slot->keyed : slot->opaque;
    view->width = slot->rect.w;
    view->height = slot->rect.h;
    return view->image != nullptr;
}

pixman_image_t* MediaSelectedTargetImage() {
    if (g_selectedTarget == kBackBuffer) return MediaBackBuffer();
    const ImageSlot* slot = LiveSlot(g_selectedTarget);
    return slot != nullptr ? slot->keyed : nullptr;
}

int MediaSelectedTarget() {
    return g_selectedTarget;
}

bool MediaIsImageHandle(int handle) {
    return LiveSlot(handle) != nullptr;
}

int MediaDeleteImage(int handle) {
    ImageSlot* slot = LiveSlot(handle);
    if (slot == nullptr) return -1;
    const int root = slot->root;
    slot->live = false;
    // Drawing goes back to the back buffer rather than into a released target.
    if (g_selectedTarget == handle) g_selectedTarget = kBackBuffer;
    if (root != handle) {
        UnrefViews(slot);
        std::memset(slot, 0, sizeof *slot);
    }
    ReleaseRootHold(root);
    return 0;
}

void MediaReleaseAllImages() {
    // Every slot owns its pixman images; a view never frees the pixels it shows, so order does not matter.
    for (ImageSlot& slot : g_images) UnrefViews(&slot);
    std::memset(g_images, 0, sizeof g_images);
    g_selectedTarget = kBackBuffer;
    g_keyRed = 0;
    g_keyGreen = 255;
    g_keyBlue = 0;
}

bool MediaReadImagePixels(int handle, std::uint32_t* pixels, int width, int height) {
    const ImageSlot* slot = LiveSlot(handle);
    if (slot == nullptr || width != slot->rect.w || height != slot->rect.h) return false;
    // Colours from the opaque form, alpha from the keyed one: the transparent colour reads back with alpha 0.
    const bool alphaKept = pixman_image_get_format(slot->keyed) == PIXMAN_a8r8g8b8;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* colours = PixelRow(slot->opaque, y);
        const std::uint32_t* alphas = PixelRow(slot->keyed, y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = alphaKept ? alphas[x] >> 24 : 0xFFu;
            pixels[y * width + x] = (colours[x] << 8) | alpha;
        }
    }
    return true;
}
