// Images: loading, sub-images and drawing into the current draw target.
#pragma once

int LoadImageFile(const char* path, int flags);                   // image handle, or -1
int DeriveSubImage(int x, int y, int w, int h, int sourceHandle); // shares the source's pixels; -1 refused
int GetImageSize(int handle, int* width, int* height); // 0, or -1 for a bad handle (sizes set to 0)

int DrawImage(int x, int y, int handle, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror);
int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transparent,
                  int mirror);
// How drawing combines with the target: the value is the opacity of alpha blending and the weight of
// additive blending.
enum KitBlendMode : int { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };
int SetBlendMode(int mode, int value); // a KitBlendMode; value clamped to 0..255
