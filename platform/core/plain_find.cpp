// Folder search for the plain-file set: wildcard patterns ('*', '?') matched without regard to ASCII
// case, as the system the data was made on does, by the same matcher as searches inside archives.
// Names are bytes here: no lead-byte rule applies to the file system's names.
#include "platform/core/kit_plain_file.h"

#include "platform/core/plain_path.h"
#include "platform/core/kit_core.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

struct PlainFindState {
    DIR* dir;
    char folder[PATH_MAX];
    char pattern[260]; // upper-cased
};

void UpperAscii(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// Next entry of the folder that matches; false when the folder is exhausted.
bool NextMatch(PlainFindState* state, KitFindData* out) {
    while (const dirent* entry = ::readdir(state->dir)) {
        char upper[sizeof(entry->d_name)];
        if (CopyStringBounded(upper, sizeof(upper), entry->d_name) < 0) continue;
        UpperAscii(upper);
        if (MatchWildcardBytes(upper, state->pattern, -1) != 0) continue;
        if (out == nullptr) return true;
        std::memset(out, 0, sizeof(*out));
        if (CopyStringBounded(out->name, sizeof(out->name), entry->d_name) < 0) continue;
        char full[PATH_MAX + 260];
        std::snprintf(full, sizeof(full), "%s/%s", state->folder, entry->d_name);
        struct stat info;
        if (::stat(full, &info) == 0) {
            out->isDirectory = S_ISDIR(info.st_mode) ? 1 : 0;
            const std::uint64_t size = out->isDirectory ? 0 : static_cast<std::uint64_t>(info.st_size);
            out->sizeLow = static_cast<std::uint32_t>(size);
            out->sizeHigh = static_cast<std::uint32_t>(size >> 32);
            // Linux keeps no creation time that stat reports; the status-change time stands in for it.
            FillKitDateRecord(info.st_ctime, &out->created);
            FillKitDateRecord(info.st_mtime, &out->lastWritten);
        }
        return true;
    }
    return false;
}

} // namespace

std::intptr_t PlainFindFirst(const char* pattern, KitFindData* out) {
    if (pattern == nullptr || pattern[0] == '\0') return -1;
    const char* slash = nullptr;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') slash = p;
    }
    PlainFindState* state = new (std::nothrow) PlainFindState{};
    if (state == nullptr) return -1;
    const char* namePart = slash != nullptr ? slash + 1 : pattern;
    if (CopyStringBounded(state->pattern, sizeof(state->pattern), namePart) < 0 || namePart[0] == '\0') {
        delete state;
        return -1;
    }
    UpperAscii(state->pattern);
    char folder[PATH_MAX];
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else if (slash == pattern) {
        std::strcpy(folder, "/");
    } else {
        const std::size_t length = static_cast<std::size_t>(slash - pattern);
        if (length >= sizeof(folder)) {
            delete state;
            return -1;
        }
        std::memcpy(folder, pattern, length);
        folder[length] = '\0';
    }
    if (ResolvePlainPath(folder, state->folder, sizeof(state->folder)) != 0) {
        delete state;
        return -1;
    }
    state->dir = ::opendir(state->folder);
    if (state->dir == nullptr || !NextMatch(state, out)) {
        if (state->dir != nullptr) ::closedir(state->dir);
        delete state;
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(state);
}

int PlainFindNext(std::intptr_t findHandle, KitFindData* out) {
    if (findHandle == -1 || findHandle == 0) return -1;
    PlainFindState* state = reinterpret_cast<PlainFindState*>(findHandle);
    return NextMatch(state, out) ? 0 : -1;
}

int PlainFindClose(std::intptr_t findHandle) {
    if (findHandle == -1 || findHandle == 0) return -1;
    PlainFindState* state = reinterpret_cast<PlainFindState*>(findHandle);
    const int result = ::closedir(state->dir) == 0 ? 0 : -1;
    delete state;
    return result;
}
