#include "platform/archive/internal/archive_paths.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "platform/archive/internal/archive_names.h"

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The two outputs grow together so that a byte position means the same in both.
struct PathPair {
    char* upper;
    char* original;
    std::size_t length = 0;

    bool Append(const char* bytes, std::size_t count) {
        if (length + count >= kFullPathSize) return false;
        for (std::size_t i = 0; i < count; ++i) {
            original[length + i] = bytes[i];
            upper[length + i] = UpperAscii(bytes[i]);
        }
        length += count;
        return true;
    }

    bool AppendComponent(const char* bytes, std::size_t count) {
        return Append("/", 1) && Append(bytes, count);
    }

    // The shortest the result has been since the caller's own components began.
    std::size_t floor = 0;

    // ".." inside a path: drop the last component; the root stays the root.
    void RemoveLastComponent() {
        std::size_t i = length;
        while (i > 0 && upper[i - 1] != '/') --i;
        if (i == 0) return; // nothing to remove
        length = i - 1;
        if (length < floor) floor = length;
    }

    void Finish() {
        if (length == 0) {
            upper[0] = original[0] = '/';
            length = 1;
        }
        upper[length] = original[length] = '\0';
    }
};

} // namespace

int BuildFullPaths(const char* currentDirectory, const char* path, char* upper, char* original,
                   std::size_t* namedFrom, std::size_t* sources) {
    upper[0] = original[0] = '\0';
    if (namedFrom != nullptr) *namedFrom = 0;
    PathPair out{upper, original};
    const char* p = path;
    if (path == nullptr || !IsSeparator(path[0])) {
        if (currentDirectory == nullptr || currentDirectory[0] != '/') return -1;
        std::size_t n = std::strlen(currentDirectory);
        if (n > 0 && currentDirectory[n - 1] == '/') --n; // "/" itself becomes the empty root
        if (!out.Append(currentDirectory, n)) {
            upper[0] = original[0] = '\0';
            return -1;
        }
        out.floor = out.length;
    }
    if (p != nullptr) {
        bool ok = true;
        while (ok && *p != '\0') {
            const char* start = p;
            while (*p != '\0' && !IsSeparator(*p)) ++p;
            std::size_t n = static_cast<std::size_t>(p - start);
            const std::size_t past = static_cast<std::size_t>(p - path);
            if (*p == '\0') {
                // The last component is kept as written, "." and ".." included.
                if (n > 0) ok = out.AppendComponent(start, n);
                if (ok && n > 0 && sources != nullptr) sources[out.length] = past;
                break;
            }
            ++p; // past the separator
            if (n == 0 || (n == 1 && start[0] == '.')) continue;
            if (n == 2 && start[0] == '.' && start[1] == '.') {
                out.RemoveLastComponent();
                continue;
            }
            ok = out.AppendComponent(start, n);
            // A component that ".." removes again is overwritten by the next one ending at the same
            // place, so each component of the result leaves its own entry.
            if (ok && sources != nullptr) sources[out.length] = past;
        }
        if (!ok) {
            upper[0] = original[0] = '\0';
            return -1;
        }
    }
    if (namedFrom != nullptr) *namedFrom = out.floor;
    out.Finish();
    return 0;
}

int MakeFullPaths(const char* path, char* upper, char* original, std::size_t* namedFrom,
                  std::size_t* sources) {
    upper[0] = original[0] = '\0';
    // Read into a buffer the size the system allows, so that a deep directory fails cleanly here
    // rather than being cut short.
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) return -1;
    return BuildFullPaths(directory, path, upper, original, namedFrom, sources);
}

int MakeUpperFullPath(const char* path, char* result) {
    char original[kFullPathSize];
    return MakeFullPaths(path, result, original);
}

bool MakeMemberPath(const char* tail, int charSetCode, char* out) {
    // Where each component of `out` starts; a component and its '/' take two bytes at least.
    std::uint16_t starts[kFullPathSize / 2];
    std::size_t depth = 0;
    std::size_t length = 0;
    const char* p = tail;
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && !IsSeparator(*p)) p += ArchiveCharLength(p, charSetCode);
        const std::size_t n = static_cast<std::size_t>(p - start);
        const bool last = *p == '\0';
        if (!last) ++p; // past the separator
        if (!last && (n == 0 || (n == 1 && start[0] == '.'))) continue;
        if (!last && n == 2 && start[0] == '.' && start[1] == '.') {
            if (depth > 0) {
                const std::size_t from = starts[--depth];
                length = from == 0 ? 0 : from - 1; // the '/' before it goes too
            }
            continue;
        }
        if (n == 0) break;
        const std::size_t at = length == 0 ? 0 : length + 1;
        if (at + n >= kFullPathSize) return false;
        if (length != 0) out[length] = '/';
        std::memcpy(out + at, start, n);
        starts[depth++] = static_cast<std::uint16_t>(at);
        length = at + n;
    }
    out[length] = '\0';
    // Every '/' joins components, never ends a double-byte character, so the result pairs its bytes as
    // the components did.
    UpperCaseArchiveName(out, charSetCode);
    return true;
}
