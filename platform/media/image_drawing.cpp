// Drawing images into the selected draw target: plain, stretched, rotated and in part, in the blend mode.
// Every drawing is one pixman composite: the blend mode picks the operator, its value a constant mask.
#include <algorithm>
#include <cmath>

#include "platform/media/kit_draw.h"
#include "platform/media/media_internal.h"

namespace {

// Far beyond any screen; larger pictures are refused rather than built.
constexpr long long kLargestDrawnSide = 16384;

int g_blendMode = kBlendNone;
int g_blendValue = 255;
pixman_image_t* g_masks[256]; // constant masks by blend value, made on first use

pixman_image_t* MaskFor(int value) {
    if (g_masks[value] == nullptr) {
        const pixman_color_t colour = {0, 0, 0, static_cast<std::uint16_t>(value * 257)};
        g_masks[value] = pixman_image_create_solid_fill(&colour);
    }
    return g_masks[value];
}

// Resolves a handle to what can be drawn; false for bad handles and for a target drawn onto itself.
bool PrepareView(int handle, int transparent, MediaImageView* view) {
    pixman_image_t* target = MediaSelectedTargetImage();
    if (target == nullptr) return false;
    MediaWaitWhileInactive();
    if (!MediaImageViewOf(handle, transparent != 0, view)) return false;
    return pixman_image_get_data(view->image) != pixman_image_get_data(target);
}

// False when the matrix does not fit pixman's 16.16 fixed point: a picture so far off or so small that
// nothing of it would be seen.
bool FixedTransform(const pixman_f_transform_t& matrix, pixman_transform_t* fixed) {
    return pixman_transform_from_pixman_f_transform(fixed, &matrix) != 0;
}

} // namespace

int MediaCompose(pixman_image_t* source, bool transparent, const pixman_transform_t* transform, int sourceX,
                 int sourceY, int x, int y, int width, int height) {
    pixman_image_t* target = MediaSelectedTargetImage();
    if (target == nullptr || source == nullptr) return -1;
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* mask = nullptr;
    if (g_blendMode == kBlendNone) {
        // A plain copy without transparency replaces the pixels; a turned or scaled one still covers only
        // the picture itself.
        if (!transparent && transform == nullptr) op = PIXMAN_OP_SRC;
    } else {
        if (g_blendValue == 0) return 0; // no opacity, no weight: nothing changes
        op = g_blendMode == kBlendAlpha ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
        if (g_blendValue < 255) mask = MaskFor(g_blendValue);
    }
    // Clipped to the target here: pixman's own clipping works in 16-bit coordinates, and a long text line
    // is wider than that.
    const int targetW = pixman_image_get_width(target), targetH = pixman_image_get_height(target);
    const int left = x > 0 ? x : 0, top = y > 0 ? y : 0;
    const long long right = std::min<long long>(static_cast<long long>(x) + width, targetW);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, targetH);
    if (right <= left || bottom <= top) return 0;
    sourceX += left - x;
    sourceY += top - y;
    x = left;
    y = top;
    width = static_cast<int>(right - left);
    height = static_cast<int>(bottom - top);
    if (transform != nullptr) {
        pixman_image_set_transform(source, transform);
        pixman_image_set_filter(source, MediaSampling() == 0 ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                                nullptr, 0);
        sourceX = x;
        sourceY = y;
    }
    pixman_image_composite32(op, source, mask, target, sourceX, sourceY, 0, 0, x, y, width, height);
    if (transform != nullptr) pixman_image_set_transform(source, nullptr);
    return 0;
}

void MediaReleaseBlendMasks() {
    for (pixman_image_t*& mask : g_masks) {
        if (mask != nullptr) pixman_image_unref(mask);
        mask = nullptr;
    }
}

int SetBlendMode(int mode, int value) {
    // Subtractive and multiplicative blending are not offered; the setting in force stays.
    if (mode < kBlendNone || mode > kBlendAdd) return -1;
    g_blendMode = mode;
    g_blendValue = value < 0 ? 0 : value > 255 ? 255 : value;
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    return MediaCompose(view.image, transparent != 0, nullptr, 0, 0, x, y, view.width, view.height);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    const long long width = static_cast<long long>(x2) - x1, height = static_cast<long long>(y2) - y1;
    if (width <= 0 || height <= 0) return 0; // an empty rectangle (an empty gauge) draws nothing
    if (width > kLargestDrawnSide || height > kLargestDrawnSide) return -1;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The frame copy is 1:1, a plain copy of the pixels.
    if (w == view.width && h == view.height)
        return MediaCompose(view.image, transparent != 0, nullptr, 0, 0, x1, y1, w, h);
    const double scaleX = static_cast<double>(view.width) / w, scaleY = static_cast<double>(view.height) / h;
    const pixman_f_transform_t matrix = {{{scaleX, 0, -x1 * scaleX}, {0, scaleY, -y1 * scaleY}, {0, 0, 1}}};
    pixman_transform_t fixed;
    if (!FixedTransform(matrix, &fixed)) return 0;
    return MediaCompose(view.image, transparent != 0, &fixed, 0, 0, x1, y1, w, h);
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
    MediaImageView view;
    if (!PrepareView(handle, transparent, &view)) return -1;
    if (!std::isfinite(scale) || !std::isfinite(angle) || scale <= 0.0) return 0;
    if (view.width * scale > kLargestDrawnSide || view.height * scale > kLargestDrawnSide) return -1;
    const double width = view.width * scale, height = view.height * scale;
    // Unturned, unscaled and unmirrored at a whole-pixel corner it is a plain draw.
    if (angle == 0.0 && scale == 1.0 && mirror == 0 && view.width % 2 == 0 && view.height % 2 == 0)
        return MediaCompose(view.image, transparent != 0, nullptr, 0, 0, x - view.width / 2,
                            y - view.height / 2, view.width, view.height);
    // A positive angle turns clockwise on screen (y grows downwards). The matrix takes a target pixel back
    // to the source: undo the turn, the scale and the mirror, about the image's centre at (x, y).
    const double c = std::cos(angle), s = std::sin(angle);
    const double flip = mirror != 0 ? -1.0 : 1.0;
    const double ax = flip * c / scale, bx = flip * s / scale;
    const double ay = -s / scale, by = c / scale;
    const pixman_f_transform_t matrix = {{{ax, bx, view.width / 2.0 - ax * x - bx * y},
                                          {ay, by, view.height / 2.0 - ay * x - by * y},
                                          {0, 0, 1}}};
    const double halfW = (std::fabs(c) * width + std::fabs(s) * height) / 2.0;
    const double halfH = (std::fabs(s) * width + std::fabs(c) * height) / 2.0;
    const int left = static_cast<int>(std::floor(x - halfW)), top = static_cast<int>(std::floor(y - halfH));
    const int right = static_cast<int>(std::ceil(x + halfW)), bottom = static_cast<int>(std::ceil(y + halfH));
    pixman_transform_t fixed;
    if (!FixedTransform(matrix, &fixed)) return 0;
    return MediaCompose(view.image, transparent != 0, &fixed, 0, 0, left, top, right - left, bottom - top);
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
    const long long rightCut = rightEnd > view.width ? rightEnd - view.width : 0;
    const long long bottomCut = bottomEnd > view.height ? bottomEnd - view.height : 0;
    const long long visibleW = width - leftCut - rightCut;
    const long long visibleH = height - topCut - bottomCut;
    if (visibleW <= 0 || visibleH <= 0) return 0;
    const int sourceX = static_cast<int>(srcX + leftCut), sourceY = static_cast<int>(srcY + topCut);
    const int w = static_cast<int>(visibleW), h = static_cast<int>(visibleH);
    const long long shiftX = mirror != 0 ? rightCut : leftCut;
    const int left = static_cast<int>(x + shiftX), top = static_cast<int>(y + topCut);
    if (mirror == 0)
        return MediaCompose(view.image, transparent != 0, nullptr, sourceX, sourceY, left, top, w, h);
    // Mirrored: target column left + i shows source column sourceX + w - 1 - i.
    const pixman_f_transform_t matrix = {{{-1, 0, static_cast<double>(sourceX) + w + left},
                                          {0, 1, static_cast<double>(sourceY) - top},
                                          {0, 0, 1}}};
    pixman_transform_t fixed;
    if (!FixedTransform(matrix, &fixed)) return 0;
    return MediaCompose(view.image, transparent != 0, &fixed, 0, 0, left, top, w, h);
}
