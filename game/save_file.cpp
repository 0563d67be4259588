#include "game/save_file.h"

#include "game/key_table.h"
#include "platform/core/kit_byte_order.h"
#include "platform/core/kit_core.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The five settings in the file's order, then the flag: written in this order, an update cut short
// leaves the flag as it was instead of marking a half-written set as settings.
struct StoredValue {
    long offset;
    int value;
};

std::array<StoredValue, kStoredSettings + 1> ValuesToStore() {
    std::array<StoredValue, kStoredSettings + 1> values;
    for (int k = 0; k < kStoredSettings; ++k) values[k] = {StoredOffset(k), ButtonSetting(kStoredRow[k])};
    values[kStoredSettings] = {kFlagOffset, 1};
    return values;
}

bool ReadWholeFile(int fd, std::vector<unsigned char>* bytes) {
    unsigned char block[4096];
    for (;;) {
        const ssize_t n = pread(fd, block, sizeof block, static_cast<off_t>(bytes->size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes->insert(bytes->end(), block, block + n);
    }
}

bool WriteAllAt(int fd, const unsigned char* bytes, std::size_t length, off_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = pwrite(fd, bytes + done, length - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads what `query` gives into a buffer sized by asking first; asks again (a few times) when it grew in
// between. False when it cannot be read.
template <typename Query> bool ReadSized(Query query, std::string* bytes) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0) return false;
        bytes->resize(static_cast<std::size_t>(size));
        const ssize_t got = query(bytes->data(), bytes->size());
        if (got >= 0) {
            bytes->resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

using Attributes = std::map<std::string, std::string>;

// The extended attributes of the open file that the process can see, POSIX ACLs among them
// (system.posix_acl_*), by name. A filesystem that keeps none gives an empty set. False when they cannot
// be read.
bool ReadAttributes(int fd, Attributes* attributes) {
    std::string names;
    if (!ReadSized([fd](char* buffer, std::size_t size) { return flistxattr(fd, buffer, size); }, &names))
        return errno == ENOTSUP;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        const auto get = [fd, &name](char* buffer, std::size_t size) {
            return fgetxattr(fd, name.c_str(), buffer, size);
        };
        if (!ReadSized(get, &value)) return false;
        (*attributes)[name] = value;
    }
    return true;
}

// Whether the new file carries exactly the attributes of the old one. A new file takes none of an old
// file's ACLs or other attributes: a user whom only an ACL let in could no longer save, and other
// programs' marks would be lost. Where both carry the same (none at all, or a security label that the
// folder gives every new file alike) the replacement keeps the file whole.
bool SameAttributes(int fd, int copy) {
    Attributes old;
    Attributes fresh;
    return ReadAttributes(fd, &old) && ReadAttributes(copy, &fresh) && old == fresh;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a renamed-in copy could stand for the file at path (links already followed). Not for a file of
// several names: the others would keep it. Not for another user's file unless the process is root: the copy
// could not be given to the file's owner, who could then no longer save. (A group the copy cannot take shows
// when it is given.)
bool ReplaceCanKeepTheFile(const char* path, const struct stat& opened) {
    struct stat named;
    if (lstat(path, &named) != 0 || !S_ISREG(named.st_mode)) return false;
    if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return false;
    if (opened.st_nlink != 1) return false;
    return geteuid() == 0 || opened.st_uid == geteuid();
}

enum class Replace { kDone, kCannot, kFailed };

// The new contents land in a temporary file of the same folder, reach the disk, and then take the save
// file's name in one step; the old file stays whole until that step. kCannot where the folder, the
// name or the owner does not allow it (the file is then to be updated in place); kFailed when the new
// contents could not be written (the old file is left as it was).
Replace ReplaceFile(int fd, const char* path, const struct stat& info, int* error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fd, &bytes)) return Replace::kCannot;
    for (const StoredValue& stored : ValuesToStore())
        PutInt32At(&bytes, static_cast<std::size_t>(stored.offset), stored.value);

    std::string temporary = std::string(path) + ".XXXXXX";
    const int copy = mkostemp(temporary.data(), O_CLOEXEC);
    if (copy < 0) return Replace::kCannot;
    Replace result = Replace::kDone;
    if (fchown(copy, info.st_uid, info.st_gid) != 0 || fchmod(copy, info.st_mode & 07777) != 0 ||
        !SameAttributes(fd, copy)) {
        result = Replace::kCannot;
    } else if (!WriteAllAt(copy, bytes.data(), bytes.size(), 0) || fsync(copy) != 0) {
        *error = errno;
        // Without room for a second copy the file's own blocks may still take the few changed bytes.
        result = (errno == ENOSPC || errno == EDQUOT) ? Replace::kCannot : Replace::kFailed;
    }
    if (close(copy) != 0 && result == Replace::kDone) {
        *error = errno;
        result = Replace::kFailed;
    }
    if (result == Replace::kDone && std::rename(temporary.c_str(), path) != 0) result = Replace::kCannot;
    if (result != Replace::kDone) {
        unlink(temporary.c_str());
        return result;
    }
    // The rename itself lasts only once the folder reaches the disk; a folder that cannot be synced
    // still holds the new file.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return Replace::kDone;
}

// What the file gets where it cannot be replaced: the settings and then the flag written over the old
// ones, through the open file, so that its name, links, owner, mode and attributes stay as they are. The
// settings reach the disk before the flag does, so that a crash part-way cannot mark them either.
bool UpdateInPlace(int fd, int* error) {
    for (const StoredValue& stored : ValuesToStore()) {
        unsigned char bytes[4];
        StoreLe32(bytes, static_cast<std::uint32_t>(stored.value));
        if ((stored.offset == kFlagOffset && fdatasync(fd) != 0) ||
            !WriteAllAt(fd, bytes, sizeof bytes, stored.offset)) {
            *error = errno;
            return false;
        }
    }
    if (fsync(fd) == 0) return true;
    *error = errno;
    return false;
}

// On stderr as well as in the log: the game keeps its log file off, and the player would otherwise
// believe the keys saved.
void ReportFailedSave(const char* path, const char* reason) {
    const std::string line = std::string("The key settings could not be saved to ") + path + ": " + reason;
    WriteKitNotice(line.c_str());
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
    // As "r+b" would: the file must exist and open for update; nothing is created.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 1;
    struct stat info;
    int error = 0;
    const char* reason = nullptr;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        // A device or a pipe in the save file's place holds no save to update.
        reason = "not a regular file";
    } else {
        // A save file that is a link is replaced where it really lies, and the link stays.
        std::string target = path;
        if (char* real = realpath(path, nullptr)) {
            target = real;
            std::free(real);
        }
        const Replace replaced = ReplaceCanKeepTheFile(target.c_str(), info)
                                     ? ReplaceFile(fd, target.c_str(), info, &error)
                                     : Replace::kCannot;
        if (replaced == Replace::kDone || (replaced == Replace::kCannot && UpdateInPlace(fd, &error))) {
            close(fd);
            return 0;
        }
    }
    close(fd);
    ReportFailedSave(path, reason != nullptr ? reason : std::strerror(error));
    return -1;
}
