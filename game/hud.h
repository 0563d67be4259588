// Status panel, timer and banners.
#pragma once
void DrawHud();
void DrawStatusPanel();
void DrawTimeDigits(int value, int firstDigitImage);
void DrawBanners();
