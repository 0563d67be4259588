// Collisions, kills and the party switch.
#pragma once
void ResolveCollisions();
void KillEnemy(int slot);
int SwitchToNextCharacter(); // 0 a living character leads, 1 none is alive
