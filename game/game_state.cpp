// The play state, its pools and their bookkeeping, the creators and the resets.
#include "game/game_state.h"

#include <cmath>
#include <cstring>

#include "game/box_overlap.h"
#include "game/contact_grid.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/image_table.h"
#include "game/player.h"
#include "platform/media/kit_draw.h"

// Objects with static storage start zeroed, so before any reset every pool has all slots free, a
// count of 0 and a high-water index of 0, and gStage and the player are all zero too.
GameState gGame;
StageState gStage;
// Stays all zero until InitPriceTable fills it.
int PriceTable[kPriceCount];

namespace {

// Taken from the array itself so that ClearCommentQueue can clamp to the real capacity, which is
// 100 with the present declaration.
constexpr int kCommentQueuePlaces = sizeof gStage.CommentQueue / sizeof gStage.CommentQueue[0];

// The three fields every pool shares, reached by pool number.
struct PoolView {
    // Points at the pool's per-slot flags: 1 marks a used slot, 0 a free one.
    int* active;
    int slots;
    int* count;
    // Index of the highest used slot, or 0 when none is used, so a value of 0 alone does not tell
    // an empty pool from one whose only object is in slot 0.
    int* highWater;
};

// Fills the view for the six known pool numbers only; 4, a negative number or any other value
// returns false and leaves the view unset, and every caller returns at once in that case.
bool ViewPool(int pool, PoolView* view) {
    switch (pool) {
    case kShotPoolNo:
        *view = {gGame.shots.active, kShotSlots, &gGame.shots.count, &gGame.shots.highWater};
        return true;
    case kEnemyPoolNo:
        *view = {gGame.enemies.active, kEnemySlots, &gGame.enemies.count, &gGame.enemies.highWater};
        return true;
    case kEnemyBulletPoolNo:
        *view = {gGame.enemyBullets.active, kEnemyBulletSlots, &gGame.enemyBullets.count,
                 &gGame.enemyBullets.highWater};
        return true;
    case kEffectPoolNo:
        *view = {gGame.effects.active, kEffectSlots, &gGame.effects.count, &gGame.effects.highWater};
        return true;
    case kWallPoolNo:
        *view = {gGame.walls.active, kWallSlots, &gGame.walls.count, &gGame.walls.highWater};
        return true;
    case kItemPoolNo:
        *view = {gGame.items.active, kItemSlots, &gGame.items.count, &gGame.items.highWater};
        return true;
    default:
        return false;
    }
}

// Slots above the high-water index are free, so a scan from there gives what a scan from the last
// slot would, without walking two thousand empty bullet slots for every bullet that dies.
int HighestUsedFrom(const PoolView& view, int start) {
    // Pulls a start beyond the last slot back to it, so the scan never reads past the active
    // array.
    if (start >= view.slots) start = view.slots - 1;
    for (int slot = start; slot >= 0; --slot) {
        if (view.active[slot] == 1) return slot;
    }
    // An empty pool reports 0. Loops that run up to highWater inclusive then test slot 0, find it
    // free and skip it.
    return 0;
}

// The creators' closing step: the slot counts as used from here on.
void MarkCreated(int pool, int slot) {
    PoolView view;
    if (!ViewPool(pool, &view)) return;
    view.active[slot] = 1;
    *view.count += 1;
    // Scans from the larger of the old high water and the new slot. With high water 7 and a
    // creation in slot 12, the scan starts at 12 and stops there; with a creation in slot 3, it
    // starts at 7 and stops there.
    int start = *view.highWater > slot ? *view.highWater : slot;
    *view.highWater = HighestUsedFrom(view, start);
}

// Sizes and positions are whole pixels in the records; the game truncates toward zero.
int Trunc(double v) {
    return static_cast<int>(v);
}

} // namespace

// Returns the lowest free index, or -1 when every slot is used or the pool number is unknown.
// Filling from the bottom keeps the high-water index, and so every scan bounded by it, low.
int FindFreeSlot(int pool) {
    PoolView view;
    if (!ViewPool(pool, &view)) return -1;
    for (int slot = 0; slot < view.slots; ++slot) {
        if (view.active[slot] == 0) return slot;
    }
    return -1;
}

// Walks down from the last slot and ignores the stored high-water value, so it works even if that
// value is stale; an unknown pool gives 0.
int HighestUsedSlot(int pool) {
    PoolView view;
    if (!ViewPool(pool, &view)) return 0;
    return HighestUsedFrom(view, view.slots - 1);
}

void RemoveFromPool(int pool, int slot) {
    PoolView view;
    if (!ViewPool(pool, &view)) return;
    // Out-of-range slots are ignored rather than written.
    if (slot < 0 || slot >= view.slots) return;
    // A slot that is already free was counted out before; taking it off again would drive the
    // count below the number of objects really in use.
    if (view.active[slot] != 1) return;
    view.active[slot] = 0;
    *view.count -= 1;
    // Rescans only when the freed slot was the top one. With slots 4 and 9 used and slot 9 freed,
    // the scan runs down from 9 and settles on 4; freeing slot 4 instead stops the scan at 9 at
    // once.
    int start = *view.highWater > slot ? *view.highWater : slot;
    *view.highWater = HighestUsedFrom(view, start);
}

// A full pool drops the shot without any sign to the caller. The shot is square: size gives both
// sides.
void AddPlayerShot(const PlayerShotDescription& d) {
    int i = FindFreeSlot(kShotPoolNo);
    if (i < 0) return;
    ShotPool& p = gGame.shots;
    p.owner[i] = d.owner;
    p.moveKind[i] = d.moveKind;
    p.damage[i] = d.damage;
    p.image[i] = d.image;
    p.drawAngle[i] = d.drawAngle;
    p.moveAngle[i] = d.moveAngle;
    p.speed[i] = d.speed;
    p.pierce[i] = d.pierce;
    p.reserved1[i] = 0;
    p.explosionCountdown[i] = 0;
    p.reserved2[i] = 0;
    p.x[i] = d.x;
    p.y[i] = d.y;
    p.vx[i] = 0.0;
    p.vy[i] = 0.0;
    p.width[i] = d.size;
    p.height[i] = d.size;
    // Integer division, so size 15 gives a half of 7.
    p.halfWidth[i] = d.size / 2;
    p.halfHeight[i] = d.size / 2;
    p.hitHalfWidth[i] = d.hitHalf;
    p.hitHalfHeight[i] = d.hitHalf;
    // Copies the truncated whole-pixel half, so size 15 gives 7.0 here, not 7.5.
    p.halfWidthD[i] = p.halfWidth[i];
    p.halfHeightD[i] = p.halfHeight[i];
    for (int k = 0; k < 4; ++k) p.reserved3[i][k] = 0;
    MarkCreated(kShotPoolNo, i);
}

void AddEnemy(const EnemyDescription& d) {
    EnemyPool& p = gGame.enemies;
    int i = FindFreeSlot(kEnemyPoolNo);
    // Refusal leaves the pool untouched, and no slot is marked.
    if (i < 0 || p.count >= kEnemySlots) return;
    // A place already taken, by a disabled object too, refuses the newcomer; boxes that only touch
    // leave room.
    for (int k = 0; k <= p.highWater; ++k) {
        if (p.active[k] != 1) continue;
        if (BoxesOverlap(d.x, d.y, d.hitHalfWidth, d.hitHalfHeight, p.x[k], p.y[k], p.hitHalfWidth[k],
                         p.hitHalfHeight[k]))
            return;
    }
    p.hitPoints[i] = d.hitPoints;
    p.scoreValue[i] = d.scoreValue;
    p.stateTimer[i] = 0;
    p.type[i] = d.type;
    p.image[i] = d.image;
    p.deathEffect[i] = d.deathEffect;
    // Every enemy gets the same death sound whatever the description holds, and starts in
    // behaviour state 1 with its timers at zero.
    p.deathSound[i] = kSoundEnemyDeath;
    p.behaviourState[i] = 1;
    p.reserved1[i] = 1;
    p.moveAngle[i] = 0;
    p.drawRotation[i] = 0;
    p.role[i] = d.role;
    p.group[i] = d.group;
    p.disabled[i] = 0;
    p.speed[i] = d.speed;
    p.reserved2[i] = d.reserved8;
    p.x[i] = d.x;
    p.y[i] = d.y;
    p.width[i] = d.width;
    p.height[i] = d.height;
    p.halfWidth[i] = d.width / 2;
    p.halfHeight[i] = d.height / 2;
    p.hitHalfWidth[i] = d.hitHalfWidth;
    p.hitHalfHeight[i] = d.hitHalfHeight;
    p.reserved3[i] = d.reservedA;
    p.reserved4[i] = d.reservedB;
    p.drawMode[i] = d.drawMode;
    p.reserved5[i] = 1;
    p.reserved6[i] = d.reserved12;
    p.animationTimer[i] = 0;
    // The slot is counted and the high water raised before NoteEnemyCreated runs, so that call
    // sees the new enemy as active.
    MarkCreated(kEnemyPoolNo, i);
    NoteEnemyCreated(i);
}

void AddEnemyBullet(const EnemyBulletDescription& d) {
    EnemyBulletPool& p = gGame.enemyBullets;
    int i = FindFreeSlot(kEnemyBulletPoolNo);
    // Unlike AddEnemy, no overlap test: bullets may stack on one spot.
    if (i < 0 || p.count >= kEnemyBulletSlots) return;
    p.damage[i] = d.damage;
    p.reserved1[i] = 0;
    p.reserved2[i] = 1;
    p.image[i] = d.image;
    p.reserved3[i] = 1;
    p.moveAngle[i] = d.moveAngle;
    p.drawAngle[i] = 0;
    p.speed[i] = d.speed;
    p.reserved4[i] = 1;
    p.x[i] = d.x;
    p.y[i] = d.y;
    // The picture box is fixed at 32 by 32 whatever the image; only the hit half sizes and the
    // margins come from the description.
    p.width[i] = 32;
    p.height[i] = 32;
    p.halfWidth[i] = 16;
    p.halfHeight[i] = 16;
    p.hitHalfWidth[i] = d.hitHalfWidth;
    p.hitHalfHeight[i] = d.hitHalfHeight;
    p.marginWidth[i] = d.marginWidth;
    p.marginHeight[i] = d.marginHeight;
    p.reserved5[i][0] = 1;
    p.reserved5[i][1] = 1;
    p.reserved5[i][2] = 0;
    p.reserved5[i][3] = 0;
    MarkCreated(kEnemyBulletPoolNo, i);
}

void AddEffect(const EffectDescription& d, int rotation, int drawSize) {
    int i = FindFreeSlot(kEffectPoolNo);
    if (i < 0) return;
    EffectPool& p = gGame.effects;
    p.lifeCounter[i] = 0;
    p.reserved1[i] = 1;
    p.imageBase[i] = d.imageBase;
    p.moveAngle[i] = 0;
    p.rotation[i] = rotation;
    p.speed[i] = d.speed;
    p.layer[i] = d.layer;
    p.blendValue[i] = d.blendValue;
    p.blendMode[i] = d.blendMode;
    p.x[i] = d.x;
    p.y[i] = d.y;
    p.drawSize[i] = drawSize;
    // Truncation toward zero: a size of 12.9 stores 12.
    p.reserved2[i] = Trunc(d.size);
    p.halfDrawSize[i] = drawSize / 2;
    // Halves before truncating: a size of 15.0 gives 7, and -3.0 gives -1.
    p.halfSize[i] = Trunc(d.size * 0.5);
    p.reserved3[i] = d.sizeInt;
    p.reserved4[i] = d.size2;
    p.animated[i] = d.animated;
    p.frames[i] = d.frames;
    p.ticksPerImage[i] = d.ticksPerImage;
    p.animationCounter[i] = 0;
    // The scale divides by the picture's width; a picture that is missing or has no width draws at
    // its natural size instead of at an infinite or undefined one.
    double scale = 1.0;
    // Bounds check before the table lookup; an out-of-range image base keeps scale 1.0.
    if (d.imageBase >= 0 && d.imageBase < kImageTableSize) {
        int w = 0;
        int h = 0;
        // A draw size of 96 on a picture 64 wide gives scale 1.5.
        if (GetImageSize(ImageTable[d.imageBase], &w, &h) == 0 && w > 0)
            scale = static_cast<double>(drawSize) / w;
    }
    p.scale[i] = scale;
    MarkCreated(kEffectPoolNo, i);
}

namespace {

// Only the active flags, counts and high-water indexes are zeroed. The other per-slot arrays keep
// their old values until a creator writes over them.
void ClearPools() {
    std::memset(gGame.shots.active, 0, sizeof gGame.shots.active);
    gGame.shots.count = gGame.shots.highWater = 0;
    std::memset(gGame.enemies.active, 0, sizeof gGame.enemies.active);
    gGame.enemies.count = gGame.enemies.highWater = 0;
    std::memset(gGame.enemyBullets.active, 0, sizeof gGame.enemyBullets.active);
    gGame.enemyBullets.count = gGame.enemyBullets.highWater = 0;
    std::memset(gGame.effects.active, 0, sizeof gGame.effects.active);
    gGame.effects.count = gGame.effects.highWater = 0;
    std::memset(gGame.walls.active, 0, sizeof gGame.walls.active);
    gGame.walls.count = gGame.walls.highWater = 0;
    // Called together with emptying the walls, so every path that empties the walls through
    // ClearPools also reaches the wall grid.
    InvalidateWallGrid();
    std::memset(gGame.items.active, 0, sizeof gGame.items.active);
    gGame.items.count = gGame.items.highWater = 0;
}

// What every mode that resets the player shares.
void ResetStageFlags() {
    gStage.pauseFlag = 0;
    gStage.continueFlag = 0;
    gStage.stageClearCounter = 0;
    gStage.bannerATimer = 0;
    gStage.bannerBTimer = 0;
    gStage.invulnerabilityFlag = 0;
    PlayerState& pl = gGame.player;
    pl.presentValue = kPresentValueFull;
    pl.walkCounter = 0;
    // All eight timers go to 0, so DrawHud, which draws an icon only for a timer of 1 or more,
    // shows no buff after a reset.
    for (int& t : pl.buffTimers) t = 0;
}

void ResetCommentary() {
    // Restarting the frame counter also restarts the stage clock: StageSecondsLeft(0) gives the
    // full kStageSeconds.
    gStage.frameCounter = 0;
    ClearCommentQueue(kCommentQueuePlaces);
}

void ResetBodyBoxes() {
    PlayerState& pl = gGame.player;
    // Stops any carried motion and puts both boxes back to the header's default half sizes, 4.0
    // for the body and 2.0 for the hit box.
    pl.vx = 0.0;
    pl.vy = 0.0;
    pl.bodyHalfWidth = 4.0;
    pl.bodyHalfHeight = 4.0;
    pl.hitHalfWidth = 2.0;
    pl.hitHalfHeight = 2.0;
}

} // namespace

void ClearCommentQueue(int places) {
    // A request above capacity is clamped. Zero or a negative count clears no place, but still
    // resets the frame count and the gift flag.
    if (places > kCommentQueuePlaces) places = kCommentQueuePlaces;
    for (int i = 0; i < places; ++i) gStage.CommentQueue[i] = 0;
    gStage.commentFrames = 0;
    gStage.sponsorGiftPaid = 0;
}

void ResetGameState(int mode) {
    PlayerState& pl = gGame.player;
    // The modes restore different amounts. A new game also sets stage 1, money and weapon levels.
    // A continue restores every character's hit points and the party order but keeps money and
    // weapon levels. A next stage only moves the player and camera, and keeps body boxes, gauge
    // and weapons.
    switch (mode) {
    case kResetNewGame:
        gStage.stage = 1;
        ResetStageFlags();
        gStage.cycleCounter = 0;
        pl.x = 400.0;
        pl.y = 400.0;
        CameraX = 400.0;
        CameraY = 400.0;
        ResetBodyBoxes();
        pl.gauge = kGaugeFull;
        pl.money = 100000;
        std::memset(pl.weaponLevels, 0, sizeof pl.weaponLevels);
        std::memset(pl.weaponStats, 0, sizeof pl.weaponStats);
        // Each mode that touches the pools empties them as its last step.
        ClearPools();
        return;
    case kResetClearPools:
        ClearPools();
        return;
    case kResetContinue:
        ResetStageFlags();
        ResetCommentary();
        pl.x = 300.0;
        pl.y = 300.0;
        CameraX = 1200.0;
        CameraY = 1000.0;
        ResetBodyBoxes();
        // Character ids run from 1 to kCharacterCount; index 0 is not touched.
        for (int c = 1; c <= kCharacterCount; ++c) CharacterTable.hitPoints[c] = kFullHitPoints;
        pl.gauge = kGaugeFull;
        std::memset(pl.weaponStats, 0, sizeof pl.weaponStats);
        ClearPools();
        SetDefaultPartyOrder();
        return;
    case kResetNextStage:
        // gStage.stage is not changed here, so a caller that needs the next stage number sets it
        // itself.
        ResetStageFlags();
        ResetCommentary();
        pl.x = 400.0;
        pl.y = 400.0;
        CameraX = 1200.0;
        CameraY = 1000.0;
        ClearPools();
        return;
    default:
        return;
    }
}

void SetDefaultPartyOrder() {
    // Index 0 is unused: slot s from 1 to kPartySize gets character s.
    for (int s = 1; s <= kPartySize; ++s) gGame.party.slot[s] = s;
    gGame.party.current = 1;
}

void InitWeaponTable() {
    // The whole table is zeroed first, so only the 24 cells below are non-zero: six rows, each at
    // columns 1, 11, 21 and 31. For example row 0 gets 999, 10, 40 and 100.
    std::memset(gGame.weaponTable, 0, sizeof gGame.weaponTable);
    static const int kColumns[4] = {1, 11, 21, 31};
    static const int kValues[6][4] = {
        {999, 10, 40, 100}, {0, 2, 5, 10}, {2, 10, 2, 2}, {1, 1, 1, 1}, {0, 5, 20, 40}, {0, 1, 2, 5},
    };
    for (int row = 0; row < 6; ++row) {
        for (int k = 0; k < 4; ++k) gGame.weaponTable[row][kColumns[k]] = kValues[row][k];
    }
}

void InitPriceTable() {
    // A rising price ladder from 200 to 800000, each rung the same factor dearer than the one below,
    // rounded to tens.
    for (int i = 0; i < kPriceCount; ++i) {
        // The exponent runs from 0 at i = 0 to 1 at i = kPriceCount - 1, so the rungs go from 200
        // to 200 × 4000, each 4000^(1/87) times the one before it.
        double price = 200.0 * std::pow(4000.0, static_cast<double>(i) / (kPriceCount - 1));
        // Rounds half up to the nearest ten: 1234.5 becomes 123.45 + 0.5, truncated to 123, stored
        // as 1230.
        PriceTable[i] = static_cast<int>(price / 10.0 + 0.5) * 10;
    }
}
