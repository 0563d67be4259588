#include "tools/make_data/save_writer.h"

#include <cerrno>
#include <cstdio>

namespace {
void Put(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
}
} // namespace

std::vector<std::uint8_t> BuildSaveFile() {
    std::vector<std::uint8_t> file(kSaveFileSize, 0);
    Put(file, 4, 0); // initialised flag: nothing stored yet
    // The default settings in their stored order Z, X, C, SPACE, A; unused while the flag is 0.
    const std::uint32_t settings[5] = {5, 6, 7, 8, 7};
    for (int k = 1; k <= 5; ++k) Put(file, 4 * k + 10, settings[k - 1]);
    return file;
}

bool WriteSaveFile(const std::string& dataDir, std::string* error) {
    const std::string path = dataDir + "/save_data.dat";
    const std::vector<std::uint8_t> bytes = BuildSaveFile();
    // The player's key configuration lives in this file: a data set made again over an old one keeps it.
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (f == nullptr && errno == EEXIST) return true;
    if (f == nullptr) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}
