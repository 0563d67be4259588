// Enemy behaviour and enemy bullets: minions chase, wander and shoot; spawners and guards produce
// minions; guards break when shot hard and stand up again later.
#include "game/enemies.h"

#include <cmath>

#include "game/box_overlap.h"
#include "game/contact_grid.h"
#include "game/effects.h"
#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/random_numbers.h"
#include "game/sound_table.h"

namespace {

// A minion chases for 180 updates, then wanders for 120, and so on in turn; it fires when
// stateTimer is 30 during a chase.
constexpr int kChaseFrames = 180;
constexpr int kWanderFrames = 120;
constexpr int kFiringMoment = 30;
// A standing guard whose hit points fall below 10000 breaks; it stays broken until its timer
// reaches 900, then stands again with its kind's hit points.
constexpr int kBreakThreshold = 10000;
constexpr int kBrokenFrames = 900;
// SpawnMinionNear tries at most 10 places; if every one is blocked, no minion appears. The free
// box it needs has half sizes of 8.
constexpr int kSpawnTries = 10;
constexpr int kSpawnMargin = 8;
// How far from a spawner or guard its minions appear, across and down.
constexpr int kSpawnerReachX = 80;
constexpr int kSpawnerReachY = 80;
constexpr int kGuardReachX = 40;
constexpr int kGuardReachY = 50;
// Minions use chase and wander and guards use standing and broken; both pairs share the values 1
// and 2 in behaviourState, told apart by the enemy's type.
constexpr int kStateChase = 1;
constexpr int kStateWander = 2;
constexpr int kStateStanding = 1;
constexpr int kStateBroken = 2;

// Enemy bullet types of FireAimedEnemyBullet.
enum BulletType : int { kBulletSmall = 1, kBulletLarge = 2 };
// A bullet is removed once it lies more than 32 pixels plus the off-screen margin from the camera
// on either axis.
constexpr double kBulletHitHalf = 3.0;
constexpr double kBulletMargin = 32.0;

// Spawners and standing guards share one rhythm that quickens with stage and difficulty.
int SpawnPeriod() {
    // For example, stage 1 at difficulty 0 gives (15 - 1 - 0) * 2 = 28 updates per spawn.
    return (15 - gStage.stage - gStage.difficulty) * 2;
}

// The camera is truncated to whole pixels before the distance is taken on each axis. Minions,
// spawners and standing guards outside the window do nothing in that update.
bool InActivityWindow(int slot) {
    const EnemyPool& e = gGame.enemies;
    const int cx = static_cast<int>(CameraX);
    const int cy = static_cast<int>(CameraY);
    return std::fabs(cx - e.x[slot]) <= gStage.activityRangeX &&
           std::fabs(cy - e.y[slot]) <= gStage.activityRangeY;
}

// Cancels the parts of a minion's step that would run into one box. Returns true once the minion
// cannot move at all, so the caller can stop looking at further boxes.
bool BlockStep(double x, double y, double hw, double hh, double& vx, double& vy, double bx, double by,
               double bw, double bh) {
    // The x part is tested at the full step and dropped first. The y part is then tested with what
    // is left of the step. For example, vx 2 and vy 1: a hit at (x+2, y+1) drops vx, then (x, y+1)
    // is tried, so the minion can still slide along a wall in y.
    if (vx != 0.0 && BoxesOverlap(x + vx, y + vy, hw, hh, bx, by, bw, bh)) vx = 0.0;
    if (vy != 0.0 && BoxesOverlap(x + vx, y + vy, hw, hh, bx, by, bw, bh)) vy = 0.0;
    return vx == 0.0 && vy == 0.0;
}

void BlockMinionStep(int slot) {
    EnemyPool& e = gGame.enemies;
    const double x = e.x[slot];
    const double y = e.y[slot];
    const double hw = e.hitHalfWidth[slot];
    const double hh = e.hitHalfHeight[slot];
    double vx = e.vx[slot];
    double vy = e.vy[slot];
    const PlayerState& p = gGame.player;
    // The player's body box is tested before any wall or enemy.
    bool stopped = BlockStep(x, y, hw, hh, vx, vy, p.x, p.y, p.bodyHalfWidth, p.bodyHalfHeight);
    // Every box the step is tested at lies between the minion and its full step: the boxes that can
    // block are those near that stretch, met in slot order as a scan meets them.
    const double qx = x + vx * 0.5;
    const double qy = y + vy * 0.5;
    // For example, vx 4 gives a centre of x + 2 and a half width of hw + 2, covering x - hw to x +
    // 4 + hw. The step only shrinks from here on, so every later test position stays inside this
    // box.
    const double qhw = hw + std::fabs(vx) * 0.5;
    const double qhh = hh + std::fabs(vy) * 0.5;
    const WallPool& w = gGame.walls;
    // Once the step is fully blocked, no query is made and the loop is skipped.
    const SlotList walls = stopped ? SlotList{nullptr, 0} : WallCandidates(qx, qy, qhw, qhh);
    for (int k = 0; !stopped && k < walls.count; ++k) {
        const int i = walls.slots[k];
        if (w.active[i] != 1) continue;
        stopped = BlockStep(x, y, hw, hh, vx, vy, w.x[i], w.y[i], w.halfWidth[i], w.halfHeight[i]);
    }
    const SlotList enemies = stopped ? SlotList{nullptr, 0} : EnemyCandidates(qx, qy, qhw, qhh);
    for (int k = 0; !stopped && k < enemies.count; ++k) {
        const int i = enemies.slots[k];
        // The minion never blocks itself.
        if (i == slot || e.active[i] != 1) continue;
        stopped = BlockStep(x, y, hw, hh, vx, vy, e.x[i], e.y[i], e.hitHalfWidth[i], e.hitHalfHeight[i]);
    }
    // Only the blocked velocity is written back; UpdateMinion applies it to the position.
    e.vx[slot] = vx;
    e.vy[slot] = vy;
}

void FireFromMinion(int slot) {
    const EnemyPool& e = gGame.enemies;
    const float x = static_cast<float>(e.x[slot]);
    const float y = static_cast<float>(e.y[slot]);
    const bool hardest = gStage.difficulty == kDifficultyHardest;
    // A fast minion fires one small bullet, at double speed on the hardest difficulty. Any other
    // minion fires one large bullet, plus two more 20 degrees to each side on the hardest
    // difficulty.
    if (e.image[slot] == kImageFastMinion) {
        FireAimedEnemyBullet(kBulletSmall, 0, hardest ? 2.0f : 1.0f, x, y);
        return;
    }
    FireAimedEnemyBullet(kBulletLarge, 0, 1.0f, x, y);
    if (hardest) {
        FireAimedEnemyBullet(kBulletLarge, -20, 1.0f, x, y);
        FireAimedEnemyBullet(kBulletLarge, 20, 1.0f, x, y);
    }
}

void UpdateMinion(int slot) {
    if (!InActivityWindow(slot)) return;
    EnemyPool& e = gGame.enemies;
    const double speed = e.speed[slot];
    if (e.behaviourState[slot] == kStateChase) {
        // A chasing minion re-aims at the player in every update. The heading is kept in whole
        // degrees from 0 to 359, so a wander turn starts from the last chase heading. For example,
        // an angle of -90 is stored as 270.
        const double a = std::atan2(gGame.player.y - e.y[slot], gGame.player.x - e.x[slot]);
        e.vx[slot] = std::cos(a) * speed;
        e.vy[slot] = std::sin(a) * speed;
        double degrees = a * 180.0 / kPiMove;
        if (degrees < 0.0) degrees += 360.0;
        e.moveAngle[slot] = static_cast<int>(degrees);
    } else if (e.behaviourState[slot] == kStateWander) {
        // A wandering minion keeps the heading that was chosen when its chase ended.
        const double r = e.moveAngle[slot] * kPiMove / 180.0;
        e.vx[slot] = std::cos(r) * speed;
        e.vy[slot] = std::sin(r) * speed;
    }
    BlockMinionStep(slot);
    e.x[slot] += e.vx[slot];
    e.y[slot] += e.vy[slot];
    // Called after the position changes, so the grid files the minion again if it has left its
    // filed box.
    NoteEnemyMoved(slot);

    // This is tested before the timer is incremented, so the shot comes in the 31st update of a
    // chase.
    if (e.behaviourState[slot] == kStateChase && e.stateTimer[slot] == kFiringMoment) FireFromMinion(slot);

    ++e.stateTimer[slot];
    ++e.animationTimer[slot];
    if (e.behaviourState[slot] == kStateChase && e.stateTimer[slot] == kChaseFrames) {
        // The new heading lies within 90 degrees of the chase heading (% 181 gives 0 to 180, minus
        // 90). The wrap brings it back into 0 to 359; for example, 300 + 80 = 380 becomes 20.
        int angle = e.moveAngle[slot] + NextRandomNumber() % 181 - 90;
        if (angle < 0) {
            angle += 360;
        } else if (angle >= 360) {
            angle -= 360;
        }
        e.moveAngle[slot] = angle;
        e.behaviourState[slot] = kStateWander;
        e.stateTimer[slot] = 0;
        e.animationTimer[slot] = 0;
    } else if (e.behaviourState[slot] == kStateWander && e.stateTimer[slot] == kWanderFrames) {
        e.behaviourState[slot] = kStateChase;
        e.stateTimer[slot] = 0;
        e.animationTimer[slot] = 0;
    }
}

void AdvanceSpawnTimer(int slot) {
    EnemyPool& e = gGame.enemies;
    ++e.stateTimer[slot];
    // The timer wraps to 0 at the period, so a spawn tied to timer value 1 happens once per
    // period.
    if (e.stateTimer[slot] == SpawnPeriod()) e.stateTimer[slot] = 0;
}

void UpdateSpawner(int slot) {
    if (!InActivityWindow(slot)) return;
    EnemyPool& e = gGame.enemies;
    if (e.stateTimer[slot] == 1)
        SpawnMinionNear(static_cast<int>(e.x[slot]), static_cast<int>(e.y[slot]), kSpawnerReachX,
                        kSpawnerReachY);
    AdvanceSpawnTimer(slot);
}

void UpdateGuard(int slot) {
    EnemyPool& e = gGame.enemies;
    // A broken guard counts its time wherever the camera is, and gets back its image, timer, hit
    // points and enabled state together.
    if (e.behaviourState[slot] == kStateBroken) {
        // The glow marks where the guard will stand up again, even far from the camera.
        SpawnEffectKind(kEffectGuardGlow, static_cast<float>(e.x[slot]), static_cast<float>(e.y[slot]));
        ++e.stateTimer[slot];
        if (e.stateTimer[slot] >= kBrokenFrames) {
            e.behaviourState[slot] = kStateStanding;
            e.image[slot] = kImageGuard;
            e.stateTimer[slot] = 0;
            e.hitPoints[slot] = EnemyKindHitPoints(kKindGuard);
            e.disabled[slot] = 0;
        }
        return;
    }
    // A standing guard outside the window neither glows nor spawns, and its timer does not
    // advance.
    if (e.behaviourState[slot] != kStateStanding || !InActivityWindow(slot)) return;
    SpawnEffectKind(kEffectGuardGlow, static_cast<float>(e.x[slot]), static_cast<float>(e.y[slot]));
    if (e.stateTimer[slot] == 1)
        SpawnMinionNear(static_cast<int>(e.x[slot]), static_cast<int>(e.y[slot]), kGuardReachX, kGuardReachY);
    // The break test comes after the spawn. Setting image 0 hides the guard, and disabled is set
    // to 1. AdvanceSpawnTimer still runs in the update that breaks the guard, so the broken count
    // does not start at 0.
    if (e.hitPoints[slot] < kBreakThreshold) {
        ShowEnemyDeath(slot);
        e.image[slot] = 0;
        e.behaviourState[slot] = kStateBroken;
        e.stateTimer[slot] = 0;
        e.disabled[slot] = 1;
    }
    AdvanceSpawnTimer(slot);
}

// The 8-pixel box is tested against wall boxes and against enemy sprite boxes (halfWidth and
// halfHeight, not the hit box), which is why the sprite candidate list is used.
bool SpawnPlaceBlocked(int px, int py) {
    const WallPool& w = gGame.walls;
    const SlotList walls = WallCandidates(px, py, kSpawnMargin, kSpawnMargin);
    for (int k = 0; k < walls.count; ++k) {
        const int i = walls.slots[k];
        if (w.active[i] != 1) continue;
        if (BoxesOverlap(px, py, kSpawnMargin, kSpawnMargin, w.x[i], w.y[i], w.halfWidth[i], w.halfHeight[i]))
            return true;
    }
    const EnemyPool& e = gGame.enemies;
    const SlotList enemies = EnemySpriteCandidates(px, py, kSpawnMargin, kSpawnMargin);
    for (int k = 0; k < enemies.count; ++k) {
        const int i = enemies.slots[k];
        if (e.active[i] != 1) continue;
        if (BoxesOverlap(px, py, kSpawnMargin, kSpawnMargin, e.x[i], e.y[i], e.halfWidth[i], e.halfHeight[i]))
            return true;
    }
    return false;
}

} // namespace

void ShowEnemyDeath(int slot) {
    const EnemyPool& e = gGame.enemies;
    // The sound always plays. Effect kinds are stored one higher than SpawnEffectKind takes them,
    // and a value outside the death-effect range shows no effect.
    PlaySoundEffect(e.deathSound[slot]);
    const int effect = e.deathEffect[slot];
    if (effect >= kFirstDeathEffect && effect <= kLastDeathEffect)
        SpawnEffectKind(effect - 1, static_cast<float>(e.x[slot]), static_cast<float>(e.y[slot]));
}

void UpdateEnemies() {
    // While the stage is frozen, nothing moves and no enemy grid is built.
    if (gStage.freezeFlag != 0) return;
    // Minions step and spawn during the pass; the grid allows for both (see BeginEnemyGridPass).
    BeginEnemyGridPass(EnemyGridUse::kMoving);
    // The bound is re-read at every step: a minion spawned above the visited slot acts this same pass.
    for (int slot = 0; slot <= gGame.enemies.highWater; ++slot) {
        if (gGame.enemies.active[slot] != 1) continue;
        switch (gGame.enemies.type[slot]) {
        case kTypeMinion:
            UpdateMinion(slot);
            break;
        case kTypeSpawner:
            UpdateSpawner(slot);
            break;
        case kTypeGuard:
            UpdateGuard(slot);
            break;
        default:
            break;
        }
    }
    EndEnemyGridPass();
}

void SpawnMinionNear(int x, int y, int dx, int dy) {
    for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
        int px = x;
        int py = y;
        // Each try moves straight out from one side by the reach, never diagonally. The side is
        // drawn anew on each try, so the same side can come up again.
        switch (NextRandomNumber() % 4) {
        case 0:
            py = y + dy;
            break;
        case 1:
            px = x - dx;
            break;
        case 2:
            py = y - dy;
            break;
        default:
            px = x + dx;
            break;
        }
        if (SpawnPlaceBlocked(px, py)) continue;
        // The first free place ends the search, so at most one minion appears per call.
        SpawnEnemyKind(px, py, 0, kRoleNone, kKindMinion);
        return;
    }
}

void FireAimedEnemyBullet(int type, int offset, float speed, float x, float y) {
    EnemyBulletDescription d;
    if (type == kBulletSmall) {
        d.damage = 10;
        d.image = kImageBulletSmall;
    } else if (type == kBulletLarge) {
        d.damage = 15;
        d.image = kImageBulletLarge;
    } else {
        return;
    }
    // The aim runs from the firing point to the player. It is converted to degrees with kPiAim,
    // the offset is added, and the result is truncated toward zero.
    const double a = std::atan2(gGame.player.y - y, gGame.player.x - x);
    d.moveAngle = static_cast<int>(a * 180.0 / kPiAim + offset);
    d.speed = speed;
    d.x = x;
    d.y = y;
    d.hitHalfWidth = d.hitHalfHeight = kBulletHitHalf;
    d.marginWidth = d.marginHeight = kBulletMargin;
    AddEnemyBullet(d);
}

void MoveEnemyBullets() {
    EnemyBulletPool& b = gGame.enemyBullets;
    const int cx = static_cast<int>(CameraX);
    const int cy = static_cast<int>(CameraY);
    for (int slot = 0; slot <= b.highWater; ++slot) {
        if (b.active[slot] != 1) continue;
        const double r = b.moveAngle[slot] * kPiMove / 180.0;
        b.x[slot] += std::cos(r) * b.speed[slot];
        b.y[slot] += std::sin(r) * b.speed[slot];
        // A bullet removed here is not visited again in this loop.
        if (std::fabs(cx - b.x[slot]) > b.marginWidth[slot] + kOffScreenMarginX ||
            std::fabs(cy - b.y[slot]) > b.marginHeight[slot] + kOffScreenMarginY)
            RemoveFromPool(kEnemyBulletPoolNo, slot);
    }
}

void ClearEnemiesOrBullets(int mode) {
    // Clearing enemies scans every slot, not only up to the high-water index. Types at or above
    // kTypeUnclearable stay, and each enemy removed shows its death.
    if (mode == kClearEnemies) {
        EnemyPool& p = gGame.enemies;
        for (int i = 0; i < kEnemySlots; ++i) {
            if (p.active[i] != 1 || p.type[i] >= kTypeUnclearable) continue;
            ShowEnemyDeath(i);
            RemoveFromPool(kEnemyPoolNo, i);
        }
    } else if (mode == kClearEnemyBullets) {
        EnemyBulletPool& p = gGame.enemyBullets;
        // Enemy bullets are removed without any sound or effect.
        for (int i = 0; i < kEnemyBulletSlots; ++i) {
            if (p.active[i] == 1) RemoveFromPool(kEnemyBulletPoolNo, i);
        }
    }
}
