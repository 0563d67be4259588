// The check every archive passes before it counts as open: an archive file is outside input, so a
// damaged or hostile one is refused here instead of being walked out of bounds later.
#pragma once

#include "platform/archive/internal/archive_context.h"
#include "platform/archive/internal/archive_paths.h"

// A member of a directory d levels below the root is named by at least d one-byte folder names, each
// followed by a separator, and a name of one byte: 2d + 1 bytes. Paths end at kFullPathSize - 1 bytes,
// so nothing deeper than this can be named, and refusing deeper trees bounds every tree walk.
constexpr int kArchiveMaxDirectoryDepth = static_cast<int>((kFullPathSize - 1 - 1) / 2);
static_assert(kArchiveMaxDirectoryDepth == 2047, "4095-byte paths");

// The context's header copy and deciphered table region are set (tableRegion and the table pointers).
// 0 when every record reachable from the root lies inside the table region, every directory is reached
// exactly once (no cycles), every parent is such a directory, every name record is terminated inside
// the region and every file's stored bytes lie inside the archive's archiveSize bytes; else -1, or -2
// when memory for the check runs out.
int ValidateArchiveTables(const ArchiveContext* context);
