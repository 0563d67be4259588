#include "tools/make_data/save_writer.h"

#include "tools/make_data/byte_output.h"

std::vector<std::uint8_t> BuildSaveFile() {
    std::vector<std::uint8_t> file(kSaveFileSize, 0);
    StoreLe32At(file, 4, 0); // initialised flag: nothing stored yet
    // The default settings in their stored order Z, X, C, SPACE, A; unused while the flag is 0.
    const std::uint32_t settings[5] = {5, 6, 7, 8, 7};
    for (int k = 1; k <= 5; ++k) StoreLe32At(file, 4 * k + 10, settings[k - 1]);
    return file;
}

bool WriteSaveFile(const std::string& dataDir, std::string* error) {
    const std::string path = dataDir + "/save_data.dat";
    // The player's key configuration lives in this file: a data set made again over an old one keeps it.
    return WriteNewFileBytes(path, BuildSaveFile(), error);
}
