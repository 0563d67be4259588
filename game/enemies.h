// Enemy behaviour and enemy bullets, their deaths and the sweeps that clear them all at once.
#pragma once
void UpdateEnemies();
void MoveEnemyBullets();
void SpawnMinionNear(int x, int y, int dx, int dy);
void FireAimedEnemyBullet(int type, int offset, float speed, float x, float y);
// The enemy's death sound, and its death effect (1 to 12) where it stands.
void ShowEnemyDeath(int slot);

enum ClearMode : int { kClearEnemies = 2, kClearEnemyBullets = 3 };
// kClearEnemies kills every enemy below kTypeUnclearable as a kill shows it, without score or roles;
// kClearEnemyBullets removes every enemy bullet.
void ClearEnemiesOrBullets(int mode);
