// World mode, the camera, the drawing routines by image number, the font set-up and the frame copy.
#pragma once

extern int WorldMode;
extern double CameraX, CameraY;

// Truncation toward zero of the world-to-screen conversion.
int ScreenX(double x);
int ScreenY(double y);

int DrawNumberedImage(int n, double x, double y);
int DrawNumberedImageStretched(int n, int transparent, double x, double y, int width, int height);
int DrawBarPart(int width, double x, double y);
int DrawNumberedImageRotated(int n, int angle, int mirror, double x, double y, double scale);

// The six-call font set-up: size, first face, first type, size, second face, type.
void SetUpFont(int size, int firstType, int type);

// The frame cycle's steps around a scene's own drawing.
void BeginFrame();          // select the frame target and clear it
void PresentFrameTarget();  // copy the frame target to the back buffer 1:1 and present
