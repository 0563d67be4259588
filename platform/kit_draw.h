// Images: loading, sub-images and drawing into the current draw target.
#pragma once

int LoadImageFile(const char* path, int flags);                   // image handle, or -1
int DeriveSubImage(int x, int y, int w, int h, int sourceHandle);  // shares the source's pixels; -1 refused
int GetImageSize(int handle, int* width, int* height);  // 0, or -1 for a bad handle (sizes set to 0)

int DrawImage(int x, int y, int handle, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror);
int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transparent,
                  int mirror);
int SetBlendMode(int mode, int value);  // 0 none, 1 alpha, 2 add; value clamped to 0..255
