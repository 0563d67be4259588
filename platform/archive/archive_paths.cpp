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

} // namespace

// The two outputs grow together so that a byte position means the same in both.
bool FolderWalk::Append(const char* bytes, std::size_t count) {
    if (length_ + count >= kFullPathSize) return false;
    for (std::size_t i = 0; i < count; ++i) {
        original_[length_ + i] = bytes[i];
        upper_[length_ + i] = UpperAscii(bytes[i]);
    }
    length_ += count;
    return true;
}

// ".." inside a path: drop the last component; the root stays the root.
void FolderWalk::RemoveLastComponent() {
    std::size_t i = length_;
    while (i > 0 && upper_[i - 1] != '/') --i;
    if (i == 0) return; // nothing to remove
    length_ = i - 1;
    if (length_ < floor_) floor_ = length_;
}

bool FolderWalk::Start(const char* currentDirectory, const char* path) {
    length_ = floor_ = 0;
    tooLong_ = false;
    rest_ = path != nullptr ? path : "";
    if (path != nullptr && IsSeparator(path[0])) return true;
    if (currentDirectory == nullptr || currentDirectory[0] != '/') return false;
    std::size_t n = std::strlen(currentDirectory);
    if (n > 0 && currentDirectory[n - 1] == '/') --n; // "/" itself becomes the empty root
    if (!Append(currentDirectory, n)) return false;
    floor_ = length_;
    return true;
}

bool FolderWalk::Next() {
    const char* p = rest_;
    while (!tooLong_) {
        const char* start = p;
        while (*p != '\0' && !IsSeparator(*p)) ++p;
        if (*p == '\0') return false; // the last component, if any, stays at rest_
        const std::size_t n = static_cast<std::size_t>(p - start);
        rest_ = ++p; // past the separator
        if (n == 0 || (n == 1 && start[0] == '.')) continue;
        if (n == 2 && start[0] == '.' && start[1] == '.') {
            RemoveLastComponent();
            continue;
        }
        if (Append("/", 1) && Append(start, n)) return true;
        tooLong_ = true;
    }
    return false;
}

void FolderWalk::LeaveFolder(const char* rest) {
    RemoveLastComponent();
    rest_ = rest;
}

bool FolderWalk::Finish() {
    const std::size_t n = std::strlen(rest_);
    if (n > 0 && !(Append("/", 1) && Append(rest_, n))) return false;
    if (length_ == 0) {
        upper_[0] = original_[0] = '/';
        length_ = 1;
    }
    upper_[length_] = original_[length_] = '\0';
    return true;
}

int BuildFullPaths(const char* currentDirectory, const char* path, char* upper, char* original,
                   std::size_t* namedFrom) {
    upper[0] = original[0] = '\0';
    if (namedFrom != nullptr) *namedFrom = 0;
    FolderWalk walk(upper, original);
    if (!walk.Start(currentDirectory, path)) return -1;
    while (walk.Next()) {
    }
    const std::size_t named = walk.NamedFrom();
    if (walk.TooLong() || !walk.Finish()) {
        upper[0] = original[0] = '\0';
        return -1;
    }
    if (namedFrom != nullptr) *namedFrom = named;
    return 0;
}

int MakeFullPaths(const char* path, char* upper, char* original) {
    upper[0] = original[0] = '\0';
    // Read into a buffer the size the system allows, so that a deep directory fails cleanly here
    // rather than being cut short.
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) return -1;
    return BuildFullPaths(directory, path, upper, original);
}

int MakeUpperFullPath(const char* path, char* result) {
    char original[kFullPathSize];
    return MakeFullPaths(path, result, original);
}

MemberPath ReadMemberPath(const char* tail, int charSetCode, char* out, const char** left) {
    // Where each component of `out` starts; a component and its '/' take two bytes at least.
    std::uint16_t starts[kFullPathSize / 2];
    std::size_t depth = 0;
    std::size_t length = 0;
    out[0] = '\0';
    const char* p = tail;
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && !IsSeparator(*p)) p += ArchiveCharLength(p, charSetCode);
        const std::size_t n = static_cast<std::size_t>(p - start);
        const bool last = *p == '\0';
        if (!last) ++p; // past the separator
        if (!last && (n == 0 || (n == 1 && start[0] == '.'))) continue;
        if (!last && n == 2 && start[0] == '.' && start[1] == '.') {
            if (depth == 0) {
                *left = p;
                return MemberPath::kLeft;
            }
            const std::size_t from = starts[--depth];
            length = from == 0 ? 0 : from - 1; // the '/' before it goes too
            continue;
        }
        if (n == 0) break;
        const std::size_t at = length == 0 ? 0 : length + 1;
        if (at + n >= kFullPathSize) return MemberPath::kTooLong;
        if (length != 0) out[length] = '/';
        std::memcpy(out + at, start, n);
        starts[depth++] = static_cast<std::uint16_t>(at);
        length = at + n;
    }
    out[length] = '\0';
    // Every '/' joins components, never ends a double-byte character, so the result pairs its bytes as
    // the components did.
    UpperCaseArchiveName(out, charSetCode);
    return MemberPath::kInside;
}
