// The eight characters, the current character's movement, the camera and the player sprite.
#pragma once

#include "game/game_numbers.h"

// Indexed by character id 1..8; index 0 stays empty.
struct CharacterTableData {
    double speed[9];
    int hitPoints[9];
    int faceImage[9];
    int spriteBase[9];
    int normalShotType[9];
    int specialShotType[9];
    int gaugeCost[9];
    int gaugeRefill[9];
};
extern CharacterTableData CharacterTable;

int CurrentCharacter(); // id in the current order slot (0 = empty slot)
inline bool IsCharacterId(int id) {
    return id >= 1 && id <= kCharacterCount;
}
// The hit points of a character id, 0 for an id that names no character.
int CharacterHitPoints(int id);
void InitCharacterTable();
enum MoveDirection : int { kMoveDown = 1, kMoveLeft = 2, kMoveUp = 3, kMoveRight = 4 };
void MovePlayerAxis(int direction); // a MoveDirection
void UpdatePlayerAndCamera();
int DrawPlayer();

// The image that DrawPlayer draws for the current state, or 0 when it draws nothing; *mirrored is set
// to 1 for the right-facing views, which are the left-facing rows drawn mirrored.
int PlayerSpriteImage(int* mirrored);
