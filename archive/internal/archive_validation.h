// The check every archive passes before it counts as open: an archive file is outside input, so a
// damaged or hostile one is refused here instead of being walked out of bounds later.
#pragma once

#include "archive/internal/archive_context.h"

// Deeper trees cannot be named by a path of 255 bytes; refusing them keeps every tree walk shallow.
constexpr int kArchiveMaxDirectoryDepth = 128;

// The context's header copy and deciphered table region are set (tableRegion and the table pointers).
// 0 when every record reachable from the root lies inside the table region, every directory is reached
// exactly once (no cycles), every parent is such a directory, every name record is terminated inside
// the region and every file's stored bytes lie inside the archive's archiveSize bytes; else -1.
int ValidateArchiveTables(const ArchiveContext* context);
