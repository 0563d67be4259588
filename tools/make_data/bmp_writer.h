// Writes a canvas as an uncompressed 24-bit BMP file.
#pragma once
#include <string>

#include "tools/make_data/canvas.h"

bool WriteBmpFile(const Canvas& canvas, const std::string& path, std::string* error);
