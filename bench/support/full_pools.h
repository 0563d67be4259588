// The worst-case stage world the stage benchmarks share.
#pragma once

// Stage 2 (no opening story), its own objects replaced by full pools around the camera.
void FillEveryPool();
