// Enemy behaviour and enemy bullets.
#pragma once
void UpdateEnemies();
void MoveEnemyBullets();
void SpawnMinionNear(int x, int y, int dx, int dy);
void FireAimedEnemyBullet(int type, int offset, float speed, float x, float y);
// The enemy's death sound, and its death effect (1 to 12) where it stands.
void ShowEnemyDeath(int slot);
