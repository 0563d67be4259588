// Short-lived pictures in the stage world: explosions, the hit burst, a guard's glow and muzzle flashes.
#include "game/effects.h"

#include <cmath>

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "platform/media/kit_draw.h"

namespace {

struct EffectKindRecord {
    int kind;
    int imageBase;
    int size;
    int layer;
    int animated;
    int frames;
    int ticksPerImage; // for a static effect its lifetime
    int blendMode;
    int blendValue;
};

// Kinds 3 to 9 have no picture and create nothing.
constexpr EffectKindRecord kKinds[] = {
    {kEffectExplosion, kImageExplosion, 96, 2, 1, 7, 3, 2, 192},
    {kEffectHitBurst, kImageHitBurst, 64, 2, 1, 4, 3, 0, 255},
    {kEffectMinionBurst, kImageMinionBurst, 128, 2, 1, 6, 3, 0, 255},
    {kEffectGuardGlow, kImageGuardGlow, 64, 1, 0, 0, 2, 2, 128},
    {kEffectMuzzleFlash, kImageMuzzleFlash, 32, 2, 0, 0, 2, 2, 256},
};

const EffectKindRecord* FindKind(int kind) {
    for (const EffectKindRecord& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// A position that cannot be a whole pixel of the world (not a number, or beyond the int range) would make
// the truncation undefined; such an effect is not created.
bool IsWholePixelRange(float v) {
    return std::isfinite(v) && v > -2147483520.0f && v < 2147483520.0f;
}

} // namespace

void SpawnEffectKind(int kind, float x, float y) {
    const EffectKindRecord* k = FindKind(kind);
    if (k == nullptr) return;
    if (!IsWholePixelRange(x) || !IsWholePixelRange(y)) return;
    EffectDescription d{};
    d.imageBase = k->imageBase;
    d.speed = 0.0;
    d.layer = k->layer;
    d.x = static_cast<int>(x);
    d.y = static_cast<int>(y);
    d.size = k->size;
    d.sizeInt = k->size;
    d.size2 = k->size;
    d.animated = k->animated;
    d.frames = k->frames;
    d.ticksPerImage = k->ticksPerImage;
    d.blendMode = k->blendMode;
    d.blendValue = k->blendValue;
    const int rotation = kind == kEffectMuzzleFlash ? gGame.player.facing : 0;
    AddEffect(d, rotation, k->size);
}

void UpdateEffects() {
    if (gStage.freezeFlag != 0) return;
    EffectPool& e = gGame.effects;
    for (int i = 0; i <= e.highWater && i < kEffectSlots; ++i) {
        if (e.active[i] != 1) continue;
        const double m = e.moveAngle[i] * kPiAim / 180.0;
        e.x[i] += std::cos(m) * e.speed[i];
        e.y[i] += std::sin(m) * e.speed[i];
        ++e.lifeCounter[i];
        int lifetime;
        if (e.animated[i] == 1) {
            ++e.animationCounter[i];
            lifetime = e.frames[i] * e.ticksPerImage[i] - 1;
        } else {
            lifetime = e.ticksPerImage[i];
        }
        // Reaching the lifetime ends the effect; one already past it (a lifetime of 0 or less) ends too.
        if (e.lifeCounter[i] >= lifetime) RemoveFromPool(kEffectPoolNo, i);
    }
}

int EffectImage(int slot, int* angle) {
    *angle = 0;
    const EffectPool& e = gGame.effects;
    if (slot < 0 || slot >= kEffectSlots || e.active[slot] != 1) return 0;
    if (e.animated[slot] != 1) {
        *angle = e.rotation[slot];
        return e.imageBase[slot];
    }
    return e.ticksPerImage[slot] > 0 ? e.imageBase[slot] + e.animationCounter[slot] / e.ticksPerImage[slot]
                                     : e.imageBase[slot];
}

void DrawEffectsLayer(int layer) {
    const EffectPool& e = gGame.effects;
    for (int i = 0; i <= e.highWater && i < kEffectSlots; ++i) {
        if (e.active[i] != 1 || e.layer[i] != layer) continue;
        // A zero scale draws nothing and would put the corner at infinity.
        if (!(e.scale[i] > 0.0)) continue;
        int angle = 0;
        const int image = EffectImage(i, &angle);
        SetBlendMode(e.blendMode[i], e.blendValue[i]);
        DrawNumberedImageRotated(image, angle, 0, e.x[i] - e.halfDrawSize[i] / e.scale[i],
                                 e.y[i] - e.halfSize[i] / e.scale[i], e.scale[i]);
        SetBlendMode(kBlendNone, 255);
    }
}
