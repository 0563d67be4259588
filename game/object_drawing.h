// Drawing of shots, enemies, bullets and items.
#pragma once
void DrawPlayerShots();
void DrawEnemies();
void DrawEnemyBullets();
void DrawItems();

// The picture a walking enemy shows for its move angle and animation timer: the image number, 0 when
// the angle names no row, and through mirror whether it is drawn mirrored.
int WalkingImage(int image, int moveAngle, int animationTimer, int* mirror);
