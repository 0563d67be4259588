// Wildcard names as a folder search takes them. The plain folder search and the search inside an
// archive both match through this one function, so the same tree lists the same names either way.
#include <cstring>

#include "platform/core/kit_core.h"

namespace {

// A character's length in bytes: a lead byte takes its next byte with it, unless the string ends there.
// A negative code has no lead bytes.
int CharLength(const unsigned char* s, int charSetCode) {
    if (charSetCode >= 0 && s[0] != 0 && IsLeadByte(s[0], charSetCode) && s[1] != 0) return 2;
    return 1;
}

} // namespace

int MatchWildcardBytes(const char* name, const char* pattern, int charSetCode) {
    // "*.*" alone names every entry, with an extension or not, as a folder search does.
    if (std::strcmp(pattern, "*.*") == 0) return 0;
    auto n = reinterpret_cast<const unsigned char*>(name);
    auto p = reinterpret_cast<const unsigned char*>(pattern);
    // The last star seen and where its run in the name ends for now; a later mismatch lets that run
    // grow by one character and tries again, so the first match found is not a dead end.
    const unsigned char* starPattern = nullptr;
    const unsigned char* starName = nullptr;
    while (*n != 0) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (*p == 0) return 0;
            starPattern = p;
            starName = n;
            continue;
        }
        const int nameLength = CharLength(n, charSetCode);
        if (*p == '?') {
            n += nameLength;
            ++p;
            continue;
        }
        const int patternLength = CharLength(p, charSetCode);
        if (*p != 0 && patternLength == nameLength && p[0] == n[0] && (nameLength == 1 || p[1] == n[1])) {
            n += nameLength;
            p += patternLength;
            continue;
        }
        if (starPattern == nullptr) return -1;
        starName += CharLength(starName, charSetCode);
        n = starName;
        p = starPattern;
    }
    while (*p == '*') ++p;
    return *p == 0 ? 0 : -1;
}
