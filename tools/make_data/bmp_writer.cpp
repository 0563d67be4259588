/*
 * Converts the canvas's top-down RGB pixels into a BMP image in memory, then writes it to the file
 * in one call. The 54 bytes of header come first: 14 bytes of file header, then a 40-byte info
 * header. The pixel rows are copied bottom row first, each with its bytes swapped to blue, green,
 * red.
 */
#include "tools/make_data/bmp_writer.h"

#include <vector>

#include "tools/make_data/byte_output.h"

bool WriteBmpFile(const Canvas& canvas, const std::string& path, std::string* error) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    // Each row is rounded up to a multiple of four bytes, for example width 5 gives 15 bytes of
    // colour and a row of 16.
    const int rowBytes = (w * 3 + 3) & ~3; // rows are padded to four bytes
    const unsigned imageBytes = static_cast<unsigned>(rowBytes) * h;
    std::vector<unsigned char> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // Whole file size: the header plus the padded pixel rows.
    AppendLe32(out, 54 + imageBytes);
    AppendLe32(out, 0);
    // Offset of the pixels from the start of the file, right after the two headers.
    AppendLe32(out, 54);
    AppendLe32(out, 40); // BITMAPINFOHEADER
    AppendLe32(out, static_cast<unsigned>(w));
    AppendLe32(out, static_cast<unsigned>(h)); // positive: rows stored bottom-up
    AppendLe16(out, 1);
    AppendLe16(out, 24);
    AppendLe32(out, 0); // no compression
    AppendLe32(out, imageBytes);
    AppendLe32(out, 2835); // 72 dpi
    AppendLe32(out, 2835);
    // Zero colours used and zero important: no palette follows.
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    const std::vector<unsigned char>& rgb = canvas.Pixels();
    const std::size_t header = out.size();
    // Resizing to zero also fills the row padding, which the loop below never touches.
    out.resize(header + imageBytes, 0);
    for (int y = h - 1; y >= 0; --y) {
        const unsigned char* row = &rgb[static_cast<std::size_t>(y) * w * 3];
        // Canvas row y lands in stored row h-1-y, so canvas row h-1 comes first in the file.
        unsigned char* to = &out[header + static_cast<std::size_t>(h - 1 - y) * rowBytes];
        for (int x = 0; x < w; ++x) {
            to[x * 3 + 0] = row[x * 3 + 2]; // stored blue, green, red
            to[x * 3 + 1] = row[x * 3 + 1];
            to[x * 3 + 2] = row[x * 3 + 0];
        }
    }
    return WriteFileBytes(path, out, error);
}
