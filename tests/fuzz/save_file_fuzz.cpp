// Any bytes as the save file: reading it never leaves a button setting outside the pad's buttons
// 5..20, and a file whose flag is 0 (or unreadable) changes no setting at all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/key_table.h"
#include "game/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::rewind(file);

    constexpr int kMarker = 99;
    for (int i = 0; i < 6; ++i) ButtonSetting(i) = kMarker;
    const int result = ReadSaveData(file); // closes the file

    for (int i = 0; i < 6; ++i) {
        const int s = ButtonSetting(i);
        if (i == kKeyS || result == 1) {
            if (s != kMarker) std::abort();
        } else if (s < 5 || s > 20) {
            std::abort();
        }
    }
    return 0;
}
