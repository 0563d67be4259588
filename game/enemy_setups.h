// Enemy kinds and the seven stage set-ups.
#pragma once
void SpawnEnemyKind(double x, double y, int group, int role, int kind);
void SetUpStage(int stage);
