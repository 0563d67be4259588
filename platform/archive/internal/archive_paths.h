// Full paths as the archive lookup sees them. Every path is built twice in one pass, byte for byte
// in step: an upper-cased form that names the file (table, cache and member lookups compare it) and
// the original-case form that is handed to the file system, which on Linux tells case apart.
#pragma once
#include <cstddef>

// Buffers of full paths, archive paths and member paths: the system's path limit, 4095 bytes and the
// terminator.
constexpr std::size_t kFullPathSize = 4096;

// Builds the full path of `path` (none: the current directory itself) relative to `currentDirectory`.
// A leading '/' or '\' is the root; '/' and '\' both separate components; "." is dropped and ".."
// removes the component before it (never leaving the root), except as the very last component, which
// is kept as written. Bytes are taken as they are (no lead-byte rule), a-z upper-cased in `upper`.
// Returns 0, or -1 when the current directory is not absolute or either result would not fit in
// kFullPathSize bytes (both outputs are then empty).
// `namedFrom` (optional) receives the length of the leading part of the result that the caller did not
// name: the current directory for a relative path, less what its ".." components climbed out of it;
// 0 for an absolute path. Only folders after it are the caller's own.
// `sources` (optional, kFullPathSize entries) ties the result back to the caller's bytes: for each
// component of the result that `path` supplied, the entry at the component's end in the result holds
// the offset in `path` just past it. Other entries hold nothing of use.
int BuildFullPaths(const char* currentDirectory, const char* path, char* upper, char* original,
                   std::size_t* namedFrom = nullptr, std::size_t* sources = nullptr);

// As BuildFullPaths against the process's current directory; -1 also when that cannot be read.
int MakeFullPaths(const char* path, char* upper, char* original, std::size_t* namedFrom = nullptr,
                  std::size_t* sources = nullptr);

// The upper-cased full path alone (`result` of kFullPathSize bytes): 0, or -1 as above.
int MakeUpperFullPath(const char* path, char* result);

// The path of a member from the caller's bytes after the archive's folder (`tail`), split by the
// archive's own character set: a lead byte keeps its next byte, unchanged, even a '\' or a-z. Other a-z
// are upper-cased, components are joined by '/', empty and "." components are dropped and ".." removes
// the one before it (never leaving the archive's root), while the last component stays as written, as
// in a full path. `out` holds kFullPathSize bytes; false when the result does not fit.
bool MakeMemberPath(const char* tail, int charSetCode, char* out);
