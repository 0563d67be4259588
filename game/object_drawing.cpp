// Drawing of the player's shots, the enemies, the enemy bullets and the items, in slot order so that a
// higher slot lies over a lower one.
#include "game/object_drawing.h"

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"

namespace {

constexpr int kWalkLift = 16; // walking sprites stand above their box

} // namespace

int WalkingImage(int image, int moveAngle, int animationTimer, int* mirror) {
    *mirror = 0;
    // A hidden enemy (image 0) stays hidden whatever its walking frame.
    if (image == 0) return 0;
    // Four frames of ten ticks each: a timer of 37 gives frame 3.
    const int frame = (animationTimer % 40) / 10;
    // Rounds the angle to the nearest quarter. For example, 100 gives 145 / 90 = 1. Angles from
    // 315 to 404 give 4 and share the mirrored view with 0. Below -134 or from 405 up, the result
    // falls to default.
    switch ((moveAngle + 45) / 90) {
    case 1:
        return image + frame;
    case 2:
        return image + 5 + frame;
    case 3:
        return image + 10 + frame;
    case 0:
    case 4:
        *mirror = 1;
        return image + 5 + frame;
    default:
        return 0;
    }
}

void DrawPlayerShots() {
    const ShotPool& s = gGame.shots;
    // Slots up to highWater inclusive are visited; inactive ones draw nothing.
    for (int i = 0; i <= s.highWater; ++i) {
        if (s.active[i] != 1) continue;
        // Drawn from the box's top-left, turned by drawAngle and never mirrored.
        DrawNumberedImageRotated(s.image[i], s.drawAngle[i], 0, s.x[i] - s.halfWidth[i],
                                 s.y[i] - s.halfHeight[i], 1.0);
    }
}

void DrawEnemies() {
    const EnemyPool& e = gGame.enemies;
    for (int i = 0; i <= e.highWater; ++i) {
        if (e.active[i] != 1) continue;
        const double left = e.x[i] - e.halfWidth[i];
        const double top = e.y[i] - e.halfHeight[i];
        // Draw modes other than static and walking draw nothing.
        if (e.drawMode[i] == kDrawStatic) {
            DrawNumberedImageRotated(e.image[i], e.drawRotation[i], 0, left, top, 1.0);
        } else if (e.drawMode[i] == kDrawWalking) {
            int mirror = 0;
            const int image = WalkingImage(e.image[i], e.moveAngle[i], e.animationTimer[i], &mirror);
            // A result of 0, for a hidden enemy or an unknown angle, draws nothing.
            if (image != 0)
                DrawNumberedImageRotated(image, e.drawRotation[i], mirror, left, top - kWalkLift, 1.0);
        }
    }
}

void DrawEnemyBullets() {
    const EnemyBulletPool& b = gGame.enemyBullets;
    for (int i = 0; i <= b.highWater; ++i) {
        if (b.active[i] != 1) continue;
        DrawNumberedImageRotated(b.image[i], b.drawAngle[i], 0, b.x[i] - b.halfWidth[i],
                                 b.y[i] - b.halfHeight[i], 1.0);
    }
}

void DrawItems() {
    const ItemPool& it = gGame.items;
    for (int i = 0; i <= it.highWater; ++i) {
        if (it.active[i] != 1) continue;
        // The picture is the kind offset from kImageItemBase, drawn unrotated around the item's
        // centre.
        DrawNumberedImage(kImageItemBase + it.kind[i], it.x[i] - it.width[i] / 2, it.y[i] - it.height[i] / 2);
    }
}
