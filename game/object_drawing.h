// Drawing of shots, enemies, bullets and items.
#pragma once
void DrawPlayerShots();
void DrawEnemies();
void DrawEnemyBullets();
void DrawItems();
