#pragma once
void SpawnEffectKind(int kind, float x, float y);
void UpdateEffects();
void DrawEffectsLayer(int layer);
