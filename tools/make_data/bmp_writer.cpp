#include "tools/make_data/bmp_writer.h"

#include <cstdio>
#include <vector>

namespace {

void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<unsigned char>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool WriteBmpFile(const Canvas& canvas, const std::string& path, std::string* error) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    const int rowBytes = (w * 3 + 3) & ~3; // rows are padded to four bytes
    const unsigned imageBytes = static_cast<unsigned>(rowBytes) * h;
    std::vector<unsigned char> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40); // BITMAPINFOHEADER
    Put32(out, static_cast<unsigned>(w));
    Put32(out, static_cast<unsigned>(h)); // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // no compression
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    const std::vector<unsigned char>& rgb = canvas.Pixels();
    const std::size_t header = out.size();
    out.resize(header + imageBytes, 0);
    for (int y = h - 1; y >= 0; --y) {
        const unsigned char* row = &rgb[static_cast<std::size_t>(y) * w * 3];
        unsigned char* to = &out[header + static_cast<std::size_t>(h - 1 - y) * rowBytes];
        for (int x = 0; x < w; ++x) {
            to[x * 3 + 0] = row[x * 3 + 2]; // stored blue, green, red
            to[x * 3 + 1] = row[x * 3 + 1];
            to[x * 3 + 2] = row[x * 3 + 0];
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}
