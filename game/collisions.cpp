// Contacts of one stage frame (shots, enemy bullets and items), enemy kills with their roles, and the
// hand-over of the lead when the current character has fallen.
#include "game/collisions.h"

#include "game/box_overlap.h"
#include "game/contact_grid.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/sound_table.h"

namespace {

// Item kinds.
enum ItemKind : int { kItemPresent = 1, kItemWeapon = 2, kItemScore = 3 };

// No-entry walls let shots and bullets across.
bool HitsSolidWall(double x, double y, double hw, double hh) {
    const WallPool& w = gGame.walls;
    // Only the walls WallCandidates lists near the box are tested, and of those only active solid
    // ones can stop anything.
    const SlotList near = WallCandidates(x, y, hw, hh);
    for (int k = 0; k < near.count; ++k) {
        const int i = near.slots[k];
        if (w.active[i] != 1 || w.kind[i] != kWallSolid) continue;
        if (BoxesOverlap(x, y, hw, hh, w.x[i], w.y[i], w.halfWidth[i], w.halfHeight[i])) return true;
    }
    return false;
}

void ResolveShots() {
    ShotPool& s = gGame.shots;
    EnemyPool& e = gGame.enemies;
    // The scan runs up to highWater inclusive; inactive slots below it are skipped.
    for (int shot = 0; shot <= s.highWater; ++shot) {
        if (s.active[shot] != 1) continue;
        const double sx = s.x[shot];
        const double sy = s.y[shot];
        const double shw = s.hitHalfWidth[shot];
        const double shh = s.hitHalfHeight[shot];
        // A shot meeting a solid wall is removed before any enemy is tested, even one overlapping
        // it in the same frame.
        if (HitsSolidWall(sx, sy, shw, shh)) {
            RemoveFromPool(kShotPoolNo, shot);
            continue;
        }
        // In slot order, as a scan of the pool meets them: a shot used up by one enemy hits no later one.
        const SlotList near = EnemyCandidates(sx, sy, shw, shh);
        for (int k = 0; k < near.count && s.active[shot] == 1; ++k) {
            const int enemy = near.slots[k];
            if (e.active[enemy] != 1 || e.disabled[enemy] != 0) continue;
            if (!BoxesOverlap(sx, sy, shw, shh, e.x[enemy], e.y[enemy], e.hitHalfWidth[enemy],
                              e.hitHalfHeight[enemy]))
                continue;
            PlaySoundEffect(kSoundShotHit);
            // The damage is read before the shot may be removed; a plain shot goes here and the
            // loop condition then ends its scan, while a piercing one goes on to the next
            // candidate.
            const int damage = s.damage[shot];
            if (s.pierce[shot] == 0) RemoveFromPool(kShotPoolNo, shot);
            // Hit points 3 and damage 1 leave 2 and no kill; 1 and 1 reach 0, which kills.
            e.hitPoints[enemy] -= damage;
            // KillEnemy takes the slot out, so later shots skip it through the active test.
            if (e.hitPoints[enemy] <= 0) KillEnemy(enemy);
        }
    }
}

void ResolveEnemyBullets() {
    EnemyBulletPool& b = gGame.enemyBullets;
    const PlayerState& p = gGame.player;
    for (int bullet = 0; bullet <= b.highWater; ++bullet) {
        if (b.active[bullet] != 1) continue;
        const double bx = b.x[bullet];
        const double by = b.y[bullet];
        const double bhw = b.hitHalfWidth[bullet];
        const double bhh = b.hitHalfHeight[bullet];
        // While the invulnerability flag is set, bullets pass through the player but can still
        // stop on walls.
        if (gStage.invulnerabilityFlag == 0 &&
            BoxesOverlap(bx, by, bhw, bhh, p.x, p.y, p.hitHalfWidth, p.hitHalfHeight)) {
            SpawnEffectKind(kEffectHitBurst, static_cast<float>(bx), static_cast<float>(by));
            PlaySoundEffect(kSoundPlayerHit);
            const int c = CurrentCharacter();
            if (IsCharacterId(c)) {
                // Hit points stop at zero: 5 against a bullet of 15 gives 0, not -10. With no
                // valid current character the bullet still bursts and is spent.
                int hp = CharacterTable.hitPoints[c] - b.damage[bullet];
                CharacterTable.hitPoints[c] = hp < 0 ? 0 : hp;
            }
            // A bullet that hits the player is spent and is not tested against walls.
            RemoveFromPool(kEnemyBulletPoolNo, bullet);
            continue;
        }
        if (HitsSolidWall(bx, by, bhw, bhh)) RemoveFromPool(kEnemyBulletPoolNo, bullet);
    }
}

void PickUpItems() {
    ItemPool& it = gGame.items;
    PlayerState& p = gGame.player;
    for (int i = 0; i <= it.highWater; ++i) {
        if (it.active[i] != 1) continue;
        if (!BoxesOverlap(it.x[i], it.y[i], it.halfWidth[i], it.halfHeight[i], p.x, p.y, p.hitHalfWidth,
                          p.hitHalfHeight))
            continue;
        switch (it.kind[i]) {
        case kItemPresent:
            PlaySoundEffect(kSoundItemSmall);
            // The present value rises by 2 up to kPresentValueFull; one below full gives full.
            p.presentValue = p.presentValue + 2 > kPresentValueFull ? kPresentValueFull : p.presentValue + 2;
            break;
        case kItemWeapon:
            PlaySoundEffect(kSoundItemWeapon);
            for (int k = 0; k < 3; ++k) {
                // Columns 11, 21 and 31 of the weapon table: row 1 of each is added to the
                // matching stat and row 0 caps it.
                const int column = 11 + 10 * k;
                const int raised = p.weaponStats[k] + gGame.weaponTable[1][column];
                const int cap = gGame.weaponTable[0][column];
                p.weaponStats[k] = raised > cap ? cap : raised;
            }
            break;
        case kItemScore:
            PlaySoundEffect(kSoundItemSmall);
            p.score += 100;
            break;
        default:
            break;
        }
        // Every item touched is removed, unknown kinds included, which give nothing.
        RemoveFromPool(kItemPoolNo, i);
    }
}

} // namespace

void ResolveCollisions() {
    // Enemies stand still in this pass; kills only take slots out, which the active test skips.
    if (gGame.shots.count > 0) BeginEnemyGridPass(EnemyGridUse::kStanding);
    ResolveShots();
    EndEnemyGridPass();
    ResolveEnemyBullets();
    PickUpItems();
}

void KillEnemy(int slot) {
    // Out-of-range or inactive slots do nothing, so a second kill of the same slot neither scores
    // nor triggers its role.
    if (slot < 0 || slot >= kEnemySlots || gGame.enemies.active[slot] != 1) return;
    EnemyPool& e = gGame.enemies;
    ShowEnemyDeath(slot);
    // Past kStageFrameLimit the kill still happens but gives no score.
    if (gStage.frameCounter <= kStageFrameLimit) gGame.player.score += e.scoreValue[slot];
    RemoveFromPool(kEnemyPoolNo, slot);

    const int role = e.role[slot];
    const int group = e.group[slot];
    if (role == kRoleSpawner || role == kRoleSwitch) {
        // The rest of the group falls without score, and their own roles do nothing.
        for (int i = 0; i <= e.highWater; ++i) {
            // The killed enemy is already inactive here, so only the rest of its group are met.
            if (e.active[i] != 1 || e.group[i] != group) continue;
            ShowEnemyDeath(i);
            RemoveFromPool(kEnemyPoolNo, i);
        }
    }
    // Recomputed after the removals, so later scans stop at the highest slot still in use.
    e.highWater = HighestUsedSlot(kEnemyPoolNo);

    // A running banner blocks both new banners; the goal role only starts the clear count when it
    // is still zero.
    const bool bannerRunning = gStage.bannerATimer != 0 || gStage.bannerBTimer != 0;
    if (role == kRoleSpawner && !bannerRunning) {
        gStage.bannerATimer = 1;
    } else if (role == kRoleSwitch && !bannerRunning) {
        gStage.bannerBTimer = 1;
    } else if (role == kRoleGoal && gStage.stageClearCounter == 0) {
        gStage.stageClearCounter = 1;
    }
}

int SwitchToNextCharacter() {
    PartyOrder& party = gGame.party;
    // A current slot outside 1..3 would index past the order; the search then starts at slot 1.
    const int current = party.current >= 1 && party.current <= kPartySize ? party.current : kPartySize;
    for (int k = 1; k <= kPartySize; ++k) {
        // The slots after the current one are tried, wrapping, with the current one last: current
        // 2 tries 3, then 1, then 2.
        const int s = (current + k - 1) % kPartySize + 1;
        if (CharacterHitPoints(party.slot[s]) > 0) {
            party.current = s;
            return 0;
        }
    }
    // When no party slot lives, the first living characters by id, up to three, form a new party
    // in id order with slot 1 leading; index 0 is unused.
    int order[kPartySize + 1] = {0, 0, 0, 0};
    int next = 1;
    for (int id = 1; id <= kCharacterCount && next <= kPartySize; ++id) {
        if (CharacterHitPoints(id) > 0) order[next++] = id;
    }
    // Returns 1 only when no character has hit points left, and the party is then left unchanged.
    if (order[1] == 0) return 1;
    for (int s = 1; s <= kPartySize; ++s) party.slot[s] = order[s];
    party.current = 1;
    return 0;
}
