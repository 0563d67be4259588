// The eight characters, the walk of the current one with its blocking, the camera that follows it and
// its sprite.
#include "game/player.h"

#include <cmath>

#include "game/box_overlap.h"
#include "game/contact_grid.h"
#include "game/frame.h"
#include "game/game_state.h"

CharacterTableData CharacterTable;

namespace {

struct CharacterRecord {
    double speed;
    int hitPoints;
    int faceImage;
    int spriteBase;
    int normalShotType;
    int specialShotType;
    int gaugeCost;
    int gaugeRefill;
};

// Ids 1..8: Tessaly, Brumwen, Fenlow, Ortansa, Velisse, Caddow, Pimbrel, Ilvane.
constexpr CharacterRecord kCharacters[kCharacterCount + 1] = {
    {0.0, 0, kFaceNone, 0, 0, 0, 0, 0},
    {3.0, kFullHitPoints, kFaceTessaly, 6000, 1, 11, 10, 2},
    {2.5, kFullHitPoints, kFaceBrumwen, 6100, 1, 12, 8, 2},
    {2.5, kFullHitPoints, kFaceFenlow, 6200, 1, 13, 10, 2},
    {2.5, kFullHitPoints, kFaceOrtansa, 6300, 2, 14, 10, 3},
    {2.5, kFullHitPoints, kFaceVelisse, 6400, 1, 15, 8, 2},
    {2.5, kFullHitPoints, kFaceCaddow, 6500, 1, 16, 10, 2},
    {2.0, kFullHitPoints, kFacePimbrel, 6600, 3, 17, 20, 2},
    {3.0, kFullHitPoints, kFaceIlvane, 6700, 4, 18, 8, 2},
};

// The body box that walls and stage objects block, whatever the record says.
constexpr double kBodyHalf = 4.0;

// Horizontal and vertical half sizes of the camera's dead zone.
constexpr int kDeadZoneX = 120;
constexpr int kDeadZoneY = 80;

bool Overlaps(double x, double y, double centreX, double centreY, double halfWidth, double halfHeight) {
    return BoxesOverlap(x, y, kBodyHalf, kBodyHalf, centreX, centreY, halfWidth, halfHeight);
}

void BlockByWalls(PlayerState& p, int direction) {
    const WallPool& walls = gGame.walls;
    const bool horizontal = direction == kMoveLeft || direction == kMoveRight;
    // The step is tested whole, or with one component already cancelled: the walls near that stretch.
    const SlotList near =
        WallCandidates(p.x + p.vx * 0.5, p.y + p.vy * 0.5, kBodyHalf + std::fabs(p.vx) * 0.5,
                       kBodyHalf + std::fabs(p.vy) * 0.5);
    for (int k = 0; k < near.count; ++k) {
        const int i = near.slots[k];
        if (walls.active[i] != 1) continue;
        if (p.vx != 0.0 && horizontal &&
            Overlaps(p.x + p.vx, p.y + p.vy, walls.x[i], walls.y[i], walls.halfWidth[i], walls.halfHeight[i]))
            p.vx = 0.0;
        if (p.vy != 0.0 && !horizontal &&
            Overlaps(p.x + p.vx, p.y + p.vy, walls.x[i], walls.y[i], walls.halfWidth[i], walls.halfHeight[i]))
            p.vy = 0.0;
        if (p.vx == 0.0 && p.vy == 0.0) break;
    }
}

// Stage objects block on both axes whatever the direction; minions and disabled objects never block.
void BlockByStageObjects(PlayerState& p) {
    const EnemyPool& e = gGame.enemies;
    for (int i = 0; i <= e.highWater && i < kEnemySlots; ++i) {
        if (e.active[i] != 1 || e.type[i] < kTypeStageObject || e.disabled[i] != 0) continue;
        const double hw = e.halfWidth[i];
        const double hh = e.halfHeight[i];
        if (p.vx != 0.0 && Overlaps(p.x + p.vx, p.y + p.vy, e.x[i], e.y[i], hw, hh)) p.vx = 0.0;
        if (p.vy != 0.0 && Overlaps(p.x + p.vx, p.y + p.vy, e.x[i], e.y[i], hw, hh)) p.vy = 0.0;
        if (p.vx == 0.0 && p.vy == 0.0) break;
    }
}

// The facing that the signs of the velocity give, or -1 when the player stands still.
int FacingFromVelocity(double vx, double vy) {
    const int col = vx > 0.0 ? 0 : (vx == 0.0 ? 1 : 2);
    const int row = vy > 0.0 ? 0 : (vy == 0.0 ? 1 : 2);
    static constexpr int kTable[3][3] = {{45, 90, 135}, {0, -1, 180}, {315, 270, 225}};
    return kTable[row][col];
}

struct SpriteView {
    int rowOffset;
    int mirrored;
};

// By facing / 45: right-facing views are the left-facing rows mirrored.
constexpr SpriteView kViews[8] = {{11, 1}, {6, 1}, {1, 0}, {6, 0}, {11, 0}, {16, 0}, {21, 0}, {16, 1}};

} // namespace

int CurrentCharacter() {
    const PartyOrder& party = gGame.party;
    if (party.current < 1 || party.current > kPartySize) return 0;
    const int id = party.slot[party.current];
    return IsCharacterId(id) ? id : 0;
}

int CharacterHitPoints(int id) {
    return IsCharacterId(id) ? CharacterTable.hitPoints[id] : 0;
}

void InitCharacterTable() {
    for (int id = 0; id <= kCharacterCount; ++id) {
        const CharacterRecord& r = kCharacters[id];
        CharacterTable.speed[id] = r.speed;
        CharacterTable.hitPoints[id] = r.hitPoints;
        CharacterTable.faceImage[id] = r.faceImage;
        CharacterTable.spriteBase[id] = r.spriteBase;
        CharacterTable.normalShotType[id] = r.normalShotType;
        CharacterTable.specialShotType[id] = r.specialShotType;
        CharacterTable.gaugeCost[id] = r.gaugeCost;
        CharacterTable.gaugeRefill[id] = r.gaugeRefill;
    }
}

void MovePlayerAxis(int direction) {
    PlayerState& p = gGame.player;
    const double s = CharacterTable.speed[CurrentCharacter()];
    switch (direction) {
    case kMoveDown:
        p.vy = s;
        break;
    case kMoveLeft:
        p.vx = -s;
        break;
    case kMoveUp:
        p.vy = -s;
        break;
    case kMoveRight:
        p.vx = s;
        break;
    default:
        return;
    }
    BlockByWalls(p, direction);
    BlockByStageObjects(p);
}

void UpdatePlayerAndCamera() {
    PlayerState& p = gGame.player;
    p.x += p.vx;
    p.y += p.vy;

    // The camera follows only by the player's own step, and only once the player is at or beyond the
    // dead zone's edge; it is compared as a whole number.
    if (static_cast<int>(CameraX) - p.x <= -kDeadZoneX) CameraX += p.vx;
    if (static_cast<int>(CameraX) - p.x >= kDeadZoneX) CameraX += p.vx;
    if (static_cast<int>(CameraY) - p.y <= -kDeadZoneY) CameraY += p.vy;
    if (static_cast<int>(CameraY) - p.y >= kDeadZoneY) CameraY += p.vy;

    if (p.aimLock != 1) {
        const int facing = FacingFromVelocity(p.vx, p.vy);
        if (facing >= 0 && facing != p.facing) {
            // A turn costs this frame's step of the walk animation.
            p.facing = facing;
            return;
        }
    }
    if (p.vx != 0.0 || p.vy != 0.0) {
        ++p.walkCounter;
        if (p.walkCounter >= 32) p.walkCounter = 0;
    }
}

int PlayerSpriteImage(int* mirrored) {
    *mirrored = 0;
    const PlayerState& p = gGame.player;
    if (p.deathTimer > 0 || p.presentValue == 0) return 0;
    const int id = CurrentCharacter();
    if (id == 0) return 0;
    if (p.facing < 0 || p.facing >= 360 || p.facing % 45 != 0) return 0;
    const SpriteView& view = kViews[p.facing / 45];
    const int column = p.walkCounter >= 0 && p.walkCounter < 32 ? p.walkCounter / 8 : 0;
    *mirrored = view.mirrored;
    return CharacterTable.spriteBase[id] + view.rowOffset + column;
}

int DrawPlayer() {
    int mirrored = 0;
    const int image = PlayerSpriteImage(&mirrored);
    if (image == 0) return 0;
    const PlayerState& p = gGame.player;
    // Both forms cover x - 32 .. x + 32 and y - 48 .. y + 32: the feet stand below the body box.
    if (mirrored)
        DrawNumberedImageRotated(image, 0, 1, p.x - 32, p.y - 48, 1.0);
    else
        DrawNumberedImage(image, p.x - 32, p.y - 48);
    return 0;
}
