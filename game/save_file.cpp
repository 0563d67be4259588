#include "game/save_file.h"

#include "game/key_table.h"
#include "platform/core/kit_byte_order.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char kSaveFileName[] = "save_data.dat";

namespace {

constexpr long kFlagOffset = 4;
constexpr int kStoredSettings = 5;
constexpr int kLowestSetting = 5;
constexpr int kHighestSetting = 20;

// The file keeps SPACE before A, while the key table keeps A before SPACE.
constexpr int kStoredRow[kStoredSettings] = {0, 1, 2, 5, 3}; // Z, X, C, SPACE, A as ButtonSetting rows
constexpr int kStartUpSetting[kStoredSettings] = {kDefaultSettingZ, kDefaultSettingX, kDefaultSettingC,
                                                  kDefaultSettingSpace, kDefaultSettingA};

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

void PutInt32At(std::vector<unsigned char>* bytes, std::size_t offset, int value) {
    if (bytes->size() < offset + 4) bytes->resize(offset + 4, 0);
    StoreLe32(bytes->data() + offset, static_cast<std::uint32_t>(value));
}

bool ReadWholeFile(std::FILE* file, std::vector<unsigned char>* bytes) {
    unsigned char block[4096];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
    return std::ferror(file) == 0;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new contents land in a temporary file of the same folder, reach the disk, and then take the save
// file's name in one step; the old file stays whole until that step.
bool ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes, mode_t mode) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder reaches the disk; a folder that cannot be synced
    // still holds the new file.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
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

int WriteSaveData(const char* path) {
    std::FILE* file = std::fopen(path, "r+b");
    if (file == nullptr) return 1;
    std::vector<unsigned char> bytes;
    struct stat info;
    // Only a regular file can be replaced by renaming another over it.
    const bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && ReadWholeFile(file, &bytes);
    std::fclose(file);
    if (!ok) return -1;
    PutInt32At(&bytes, kFlagOffset, 1);
    for (int k = 0; k < kStoredSettings; ++k)
        PutInt32At(&bytes, static_cast<std::size_t>(StoredOffset(k)), ButtonSetting(kStoredRow[k]));
    // A save file that is a link is replaced where it really lies, and the link stays.
    std::string target = path;
    if (char* real = realpath(path, nullptr)) {
        target = real;
        std::free(real);
    }
    return ReplaceFile(target, bytes, info.st_mode & 07777) ? 0 : -1;
}
