// Data paths come from Windows-minded callers ("Data01/KSPN_Title.bmp" for data01/kspn_title.bmp), so a
// path that does not exist as written is matched component by component without regard to case.
#include "platform/core/plain_path.h"

#include "platform/kit_core.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace {

bool Exists(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Appends text of the given length to buffer (holding used bytes); false when it does not fit.
bool Append(char* buffer, std::size_t capacity, std::size_t* used, const char* text, std::size_t length) {
    if (*used + length + 1 > capacity) return false;
    std::memcpy(buffer + *used, text, length);
    *used += length;
    buffer[*used] = '\0';
    return true;
}

// Finds in folder the entry whose name equals the component without regard to ASCII case. Among several,
// the smallest by byte order wins so that the choice does not depend on the directory's order.
bool MatchComponent(const char* folder, const char* component, std::size_t length, char* found,
                    std::size_t foundCapacity) {
    DIR* dir = ::opendir(folder[0] != '\0' ? folder : ".");
    if (dir == nullptr) return false;
    bool matched = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strlen(entry->d_name) != length) continue;
        if (::strncasecmp(entry->d_name, component, length) != 0) continue;
        if (matched && std::strcmp(entry->d_name, found) >= 0) continue;
        if (length + 1 > foundCapacity) continue;
        std::memcpy(found, entry->d_name, length + 1);
        matched = true;
    }
    ::closedir(dir);
    return matched;
}

} // namespace

int ResolvePlainPath(const char* path, char* resolved, std::size_t capacity) {
    if (path == nullptr || resolved == nullptr || capacity == 0 || path[0] == '\0') return -1;
    if (Exists(path)) return CopyStringBounded(resolved, capacity, path) < 0 ? -1 : 0;

    std::size_t used = 0;
    resolved[0] = '\0';
    const char* p = path;
    if (IsSeparator(*p)) {
        if (!Append(resolved, capacity, &used, "/", 1)) return -1;
        while (IsSeparator(*p)) ++p;
    }
    char name[256];
    while (*p != '\0') {
        const char* end = p;
        while (*end != '\0' && !IsSeparator(*end)) ++end;
        const std::size_t length = static_cast<std::size_t>(end - p);
        const bool special = (length == 1 && p[0] == '.') || (length == 2 && p[0] == '.' && p[1] == '.');
        if (length > 0) {
            if (used > 0 && resolved[used - 1] != '/' && !Append(resolved, capacity, &used, "/", 1))
                return -1;
            const std::size_t folderLength = used;
            // Probe the component as written first; only a miss costs a directory scan.
            if (!Append(resolved, capacity, &used, p, length)) return -1;
            if (!special && !Exists(resolved)) {
                resolved[folderLength] = '\0';
                used = folderLength;
                if (length >= sizeof(name)) return -1;
                char folder[4096];
                if (CopyStringBounded(folder, sizeof(folder), resolved) < 0) return -1;
                if (!MatchComponent(folder, p, length, name, sizeof(name))) return -1;
                if (!Append(resolved, capacity, &used, name, length)) return -1;
            }
        }
        p = end;
        while (IsSeparator(*p)) ++p;
    }
    return (used > 0 && Exists(resolved)) ? 0 : -1;
}
