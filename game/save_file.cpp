#include "game/save_file.h"

#include "game/key_table.h"
#include "platform/kit_byte_order.h"

const char kSaveFileName[] = "save_data.dat";

namespace {

constexpr long kFlagOffset = 4;
constexpr int kStoredSettings = 5;
constexpr int kLowestSetting = 5;
constexpr int kHighestSetting = 20;

// The file keeps SPACE before A, while the key table keeps A before SPACE.
constexpr int kStoredRow[kStoredSettings] = {0, 1, 2, 5, 3}; // Z, X, C, SPACE, A as ButtonSetting rows
constexpr int kStartUpSetting[kStoredSettings] = {5, 6, 7, 8, 7};

long StoredOffset(int k) {
    return 4L * (k + 1) + 10;
} // k = 0..4

// Values are little-endian whatever the host's byte order.
bool ReadInt32At(std::FILE* file, long offset, int* value) {
    unsigned char bytes[4];
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    if (std::fread(bytes, sizeof bytes, 1, file) != 1) return false;
    const unsigned long raw = LoadLe32(bytes);
    *value = raw >= 0x80000000UL ? static_cast<int>(static_cast<long long>(raw) - 0x100000000LL)
                                 : static_cast<int>(raw);
    return true;
}

bool WriteInt32At(std::FILE* file, long offset, int value) {
    unsigned char bytes[4];
    StoreLe32(bytes, static_cast<std::uint32_t>(value));
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    return std::fwrite(bytes, sizeof bytes, 1, file) == 1;
}

} // namespace

int ReadSaveData(std::FILE* file) {
    int flag = 0;
    if (!ReadInt32At(file, kFlagOffset, &flag)) flag = 0;
    if (flag == 0) {
        std::fclose(file);
        return 1;
    }
    for (int k = 0; k < kStoredSettings; ++k) {
        int value = 0;
        // A setting outside the pad's buttons would read as a key held on every frame, or never.
        if (!ReadInt32At(file, StoredOffset(k), &value) || value < kLowestSetting || value > kHighestSetting)
            value = kStartUpSetting[k];
        ButtonSetting(kStoredRow[k]) = value;
    }
    std::fclose(file);
    return 0;
}

int WriteSaveData(std::FILE* file) {
    bool written = true;
    for (int k = 0; k < kStoredSettings && written; ++k)
        written = WriteInt32At(file, StoredOffset(k), ButtonSetting(kStoredRow[k]));
    // The flag goes last and only after the settings reached the file.
    if (written) written = std::fflush(file) == 0;
    if (written) written = WriteInt32At(file, kFlagOffset, 1);
    if (std::fclose(file) != 0) written = false;
    return written ? 0 : -1;
}
