// The process's current directory for the plain-file set.
#include "platform/core/kit_plain_file.h"

#include "platform/core/plain_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

// The path is first matched on disk without regard to letter case; returns 1 when the directory is
// entered and 0 on any failure.
int PlainSetCurrentDirectory(const char* path) {
    char resolved[PATH_MAX];
    if (ResolvePlainPath(path, resolved, sizeof(resolved)) != 0) return 0;
    return ::chdir(resolved) == 0 ? 1 : 0;
}

int PlainGetCurrentDirectory(char* buffer) {
    if (buffer == nullptr) return 0;
    // The caller's buffer must hold at least 260 bytes; on failure it is left empty and 0 is
    // returned.
    if (::getcwd(buffer, 260) == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(std::strlen(buffer));
}

int PlainFolderExists(const char* path) {
    char resolved[PATH_MAX];
    struct stat info;
    if (path == nullptr || ResolvePlainPath(path, resolved, sizeof(resolved)) != 0) return 0;
    // A resolved path that names a file rather than a folder counts as absent.
    return ::stat(resolved, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}
