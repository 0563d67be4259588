// The heaviest world the pools allow, shared by the headless and the window benchmarks.
#pragma once

// Stage 2 (no opening story), its own objects replaced by full pools around the camera: 200 shots,
// 1,000 enemies, 2,000 enemy bullets, 500 effects and 1,000 walls.
void FillEveryPool();
// Every character's hit points back to full, so a long run never loses the party.
void KeepPartyAlive();
