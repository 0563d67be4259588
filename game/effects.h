// Effects: explosions, the hit burst, a guard's glow and muzzle flashes, in two drawing layers.
#pragma once

// Kinds 0..11; kinds 3 to 9, and any other value, create nothing. x and y are world pixels.
void SpawnEffectKind(int kind, float x, float y);
void UpdateEffects();
void DrawEffectsLayer(int layer); // 1 under the characters, 2 over them

// The picture and angle that DrawEffectsLayer draws for an active slot of EffectPool, or 0 for a free
// slot.
int EffectImage(int slot, int* angle);
