// Window, kit lifetime, message pump, draw targets and presenting.
#pragma once

int SetWindowTitle(const char* title); // code page 932 caption
int ChangeWindowMode(int windowed);    // 1 windowed; before StartKit only recorded
int SetLogFileEnabled(int enabled);
int SetWindowIconResource(int resourceId);
int SetRunWhileInactive(int run); // 0: pump, draw and input wait while the window is inactive
int StartKit();                   // 0, or -1 on failure (no display, nothing to present with)
int EndKit();
int PumpMessages();             // 0, or -1 once the window has been closed
int PresentFrame();             // shows the back buffer, paced to 60 steps per second
int SetImageSampling(int mode); // 0 nearest, 1 bilinear, 2 anisotropic
int CreateDrawTarget(int width, int height, int withAlpha); // image handle, or -1
int SelectDrawTarget(int handle); // an image made by CreateDrawTarget, or -2 for the back buffer
int ClearDrawTarget();            // whole current target to black
int SetTransparentColor(int red, int green, int blue);

constexpr int kBackBuffer = -2;
