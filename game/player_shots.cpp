// The volleys of the twelve shot types and the flight of the player's shots.
#include "game/player_shots.h"

#include <cmath>

#include "game/effects.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/random_numbers.h"
#include "game/sound_table.h"

namespace {

// Muzzle flashes and unscattered shots appear this far along the facing from the player's
// truncated position; scattered shots use a random 24..26 instead.
constexpr double kMuzzleDistance = 24.0;
// Every shot gets this drawn size and hit half-size, whatever its volley.
constexpr int kShotSize = 32;
constexpr int kShotHitHalf = 4;

// One shot of a volley. The flight angle is the facing plus an offset, optionally plus a random whole
// number of up to flightRandom degrees either way. A spread of 0 spawns the shot straight ahead;
// otherwise it is scattered around facing + scatterOffset.
struct ShotPattern {
    int flightOffset;
    int flightRandom;
    int scatterOffset;
    int spread;
};

// One shot type's whole volley: only the first flashCount flash offsets and shotCount shots are
// read, and cooldown goes to the player when the volley fires.
struct VolleyPattern {
    int type;
    int cooldown;
    int image;
    double speed;
    int baseDamage;
    int flashCount;
    int flashOffsets[2];
    int shotCount;
    ShotPattern shots[5];
};

// The tens digit of each type picks the weapon-level group in ShotDamage. Example, type 3: two
// shots, each scattered up to 6 degrees around facing + 20 and facing - 20, both flying straight
// along the facing.
constexpr VolleyPattern kVolleys[] = {
    {1, 6, kImageShotNormal, 10.0, 10, 1, {0}, 1, {{0, 0, 0, 6}}},
    {2, 6, kImageShotNormal, 10.0, 10, 1, {0}, 1, {{0, 20, 0, 6}}},
    {3, 6, kImageShotNormal, 10.0, 10, 2, {20, -20}, 2, {{0, 0, 20, 6}, {0, 0, -20, 6}}},
    {4, 6, kImageShotNormal, 10.0, 10, 1, {0}, 2, {{0, 0, 0, 6}, {180, 0, 180, 6}}},
    {11, 3, kImageShotNormal, 10.0, 10, 1, {0}, 2, {{0, 0, 0, 16}, {0, 0, 0, 16}}},
    {12, 4, kImageShotNormal, 10.0, 10, 1, {0}, 2, {{0, 20, 0, 0}, {0, 20, 0, 0}}},
    {13,
     6,
     kImageShotSpread,
     10.0,
     10,
     1,
     {0},
     5,
     {{0, 0, 0, 0}, {-30, 0, 0, 0}, {-60, 0, 0, 0}, {30, 0, 0, 0}, {60, 0, 0, 0}}},
    {14, 4, kImageShotNormal, 10.0, 10, 1, {0}, 2, {{0, 45, 0, 0}, {0, 45, 0, 0}}},
    {15, 6, kImageShotHeavy, 15.0, 50, 1, {0}, 1, {{0, 0, 0, 6}}},
    {16,
     6,
     kImageShotNormal,
     10.0,
     10,
     1,
     {0},
     5,
     {{0, 0, 0, 0}, {-60, 0, 0, 0}, {-120, 0, 0, 0}, {60, 0, 0, 0}, {120, 0, 0, 0}}},
    {17,
     3,
     kImageShotNormal,
     10.0,
     10,
     2,
     {20, -20},
     4,
     {{0, 0, 20, 6}, {0, 0, -20, 6}, {0, 0, 20, 6}, {0, 0, -20, 6}}},
    {18, 3, kImageShotNormal, 10.0, 10, 1, {0}, 3, {{0, 0, 0, 16}, {120, 0, 0, 16}, {-120, 0, 0, 16}}},
};

// A linear search; a type not in the table gives nullptr, and FirePlayerShot then fires nothing,
// plays no sound and leaves the cooldown alone.
const VolleyPattern* FindVolley(int type) {
    for (const VolleyPattern& v : kVolleys)
        if (v.type == type) return &v;
    return nullptr;
}

double Radians(int degrees) {
    return degrees * kPiMove / 180.0;
}

// A whole number from -j to +j.
int RandomSpread(int j) {
    // One draw per call. Example, j = 6: draw % 13 is 0..12, and minus 6 gives -6..6.
    return NextRandomNumber() % (2 * j + 1) - j;
}

// Group is 0 for types 1..4 and 1 for types 11..18. Damage grows by the weapon table's value for
// the type at each level: base 50 at level 2 gives 50 + 2 × that value.
int ShotDamage(const VolleyPattern& v) {
    const int group = v.type / 10;
    const int level = gGame.player.weaponLevels[group][0];
    return v.baseDamage + level * gGame.weaponTable[2][v.type];
}

} // namespace

void FirePlayerShot(int shotType) {
    const VolleyPattern* v = FindVolley(shotType);
    if (v == nullptr) return;
    PlayerState& p = gGame.player;
    const int f = p.facing;
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    // Worked out once, so every shot of the volley deals the same damage.
    const int damage = ShotDamage(*v);

    PlaySoundEffect(kSoundShot);
    p.cooldown = v->cooldown;

    for (int k = 0; k < v->flashCount; ++k) {
        const double a = Radians(f + v->flashOffsets[k]);
        SpawnEffectKind(kEffectMuzzleFlash, static_cast<float>(px + kMuzzleDistance * std::cos(a)),
                        static_cast<float>(py + kMuzzleDistance * std::sin(a)));
    }

    // The random draws of each shot come in a fixed order: flight angle, then ay, dy, ax, dx.
    for (int k = 0; k < v->shotCount; ++k) {
        const ShotPattern& s = v->shots[k];
        int angle = f + s.flightOffset;
        // Example, flightRandom 20: 20 minus draw % 41 gives -20..+20. A draw is taken only when
        // flightRandom is above 0.
        if (s.flightRandom > 0) angle += s.flightRandom - NextRandomNumber() % (2 * s.flightRandom + 1);
        double x, y;
        // An unscattered shot always starts straight ahead, whatever its flightOffset, so type
        // 13's five shots leave one point and fan out by flight angle alone.
        if (s.spread == 0) {
            x = px + kMuzzleDistance * std::cos(Radians(f));
            y = py + kMuzzleDistance * std::sin(Radians(f));
        } else {
            // The x and y offsets use separate random angles and distances, so the spawn point can
            // fall off the circle around the centre direction.
            const int centre = f + s.scatterOffset;
            const int ay = centre + RandomSpread(s.spread);
            const int dy = 24 + NextRandomNumber() % 3;
            const int ax = centre + RandomSpread(s.spread);
            const int dx = 24 + NextRandomNumber() % 3;
            x = px + dx * std::cos(Radians(ax));
            y = py + dy * std::sin(Radians(ay));
        }
        PlayerShotDescription shot;
        shot.x = x;
        shot.y = y;
        shot.image = v->image;
        shot.damage = damage;
        shot.speed = v->speed;
        // The drawn angle matches the flight, so the image points the way the shot moves.
        shot.moveAngle = shot.drawAngle = angle;
        shot.size = kShotSize;
        shot.hitHalf = kShotHitHalf;
        AddPlayerShot(shot);
    }
}

void MovePlayerShots() {
    ShotPool& s = gGame.shots;
    for (int i = 0; i <= s.highWater && i < kShotSlots; ++i) {
        // Only live slots with move kind 1 are moved here; the high-water mark bounds the scan,
        // and kShotSlots caps it.
        if (s.active[i] != 1 || s.moveKind[i] != 1) continue;
        const double m = Radians(s.moveAngle[i]);
        s.x[i] += std::cos(m) * s.speed[i];
        s.y[i] += std::sin(m) * s.speed[i];
        const int cx = static_cast<int>(CameraX);
        const int cy = static_cast<int>(CameraY);
        // A shot farther from the truncated camera point than its half size plus the margin, on
        // either axis, leaves the pool.
        if (std::fabs(cx - s.x[i]) > s.halfWidthD[i] + kOffScreenMarginX ||
            std::fabs(cy - s.y[i]) > s.halfHeightD[i] + kOffScreenMarginY)
            RemoveFromPool(kShotPoolNo, i);
    }
}
