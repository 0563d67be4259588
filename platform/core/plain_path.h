// Finding a plain file on a case-sensitive file system for a path written without regard to case.
#pragma once
#include <cstddef>

// Writes into resolved the path as it exists on disk: the exact path when it exists, else each
// component matched without regard to ASCII case ('\' and '/' both separate components). 0 on success,
// -1 when nothing matches or the result does not fit.
int ResolvePlainPath(const char* path, char* resolved, std::size_t capacity);
