// Wildcard searches of a folder, inside the archive that covers it or in the plain folder when none
// does; a match is reported in the same record either way, so a caller cannot tell the two apart.
#pragma once
#include <cstdint>

#include "platform/core/kit_plain_file.h"

// A search handle (the address of its record), or -1 when nothing matches or the search cannot be set
// up. Every handle find first returns is closed exactly once with StreamFindClose.
std::intptr_t StreamFindFirst(const char* pattern, KitFindData* out);
int StreamFindNext(std::intptr_t findHandle, KitFindData* out); // 0, or -1 when no more
int StreamFindClose(std::intptr_t findHandle);                  // 0
