// The eight characters, the current character's movement, the camera and the player sprite.
#pragma once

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
void InitCharacterTable();
void MovePlayerAxis(int direction); // 1 down, 2 left, 3 up, 4 right
void UpdatePlayerAndCamera();
int DrawPlayer();

// The image that DrawPlayer draws for the current state, or 0 when it draws nothing; *mirrored is set
// to 1 for the right-facing views, which are the left-facing rows drawn mirrored.
int PlayerSpriteImage(int* mirrored);
