// The archive half of a folder search: the find state of a search inside an open archive, and the name
// and date helpers the search uses.
#pragma once
#include <cstdint>

#include "platform/archive/directory_search.h"
#include "platform/archive/internal/archive_context.h"
#include "platform/core/kit_plain_file.h"

struct ArchiveFindState {
    ArchiveContext* context;
    char pattern[260];             // the name part, upper-cased
    const std::uint8_t* directory; // the directory record being listed
    std::int32_t index;            // the listing position the next search starts at
};

// Searches the archive's current directory, or the directory the pattern's directory part names from
// there (the archive's current directory is left as it was). The state, or -1.
std::intptr_t ArchiveFindFirst(ArchiveContext* context, const char* pattern, KitFindData* out);
// The next match from the state's position; the caller moves the position past it. 0, or -1.
int ArchiveFindNext(ArchiveFindState* state, KitFindData* out);

// Splits at the last '\', '/' or ':' (double-byte characters by the archive's character set stepped
// over). Either output (256 bytes) may be none. 0, or -1 when a part does not fit (outputs empty).
int SplitDirectoryAndPattern(const char* path, const ArchiveContext* context, char* namePart,
                             char* directoryPart);
// 0 when the name matches the pattern, -1 when not; see MatchWildcardBytes.
int MatchWildcard(const char* name, const char* pattern, const ArchiveContext* context);

// A Windows file time (100 ns units since 1601, UTC) as local calendar time.
void FillDateRecordFromFileTime(std::uint64_t fileTime, KitDateRecord* out);
