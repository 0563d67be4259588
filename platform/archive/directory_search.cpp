/*
 * Runs wildcard searches either inside an open archive or over plain folders, behind one handle
 * type. StreamFindFirst asks the archive lookup whether the pattern falls inside an archive. If it
 * does, ArchiveFindFirst builds an ArchiveFindState; if not, the plain search gets the pattern.
 * Either inner handle is wrapped in a StreamFindRecord, and the record's address is the caller's
 * handle. ArchiveFindNext walks a listing of "." (plus ".." below the root) and then the
 * directory's entries from a stored position; its callers, not it, move that position past each
 * match. StreamFindClose frees the state and releases the archive the lookup found.
 */
#include "platform/archive/internal/archive_find.h"

#include <cstring>

#include "platform/archive/archive_format.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_table.h"
#include "platform/core/kit_core.h"

namespace {

// Size of the name and directory buffers, so a part may hold at most 255 bytes plus its
// terminator.
constexpr std::size_t kPartSize = 256;

// isArchive decides how inner is read and closed; archiveIndex counts only when it is set.
struct StreamFindRecord {
    std::int32_t isArchive;
    std::int32_t archiveIndex;
    std::intptr_t inner; // the plain search's handle, or the ArchiveFindState
};

void FreeFindState(std::intptr_t inner) {
    FreeKitMemory(reinterpret_cast<ArchiveFindState*>(inner));
}

} // namespace

// Dividing by ten million turns 100 ns units into seconds, then the shift moves to the Unix epoch:
// 116444736000000000 becomes 0.
void FillDateRecordFromFileTime(std::uint64_t fileTime, KitDateRecord* out) {
    // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
    FillKitDateRecord(static_cast<std::int64_t>(fileTime / 10000000u) - 11644473600LL, out);
}

int SplitDirectoryAndPattern(const char* path, const ArchiveContext* context, char* namePart,
                             char* directoryPart) {
    if (namePart != nullptr) namePart[0] = '\0';
    if (directoryPart != nullptr) directoryPart[0] = '\0';
    if (path == nullptr) return -1;
    const int charSetCode = context != nullptr ? context->charSetCode : 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(path);
    std::size_t last = static_cast<std::size_t>(-1);
    std::size_t i = 0;
    // Two-byte characters are stepped over whole, so a separator byte in trail position never
    // splits the path. The last separator wins: "DATA\MAPS\*.BIN" gives last 9, name "*.BIN",
    // directory "DATA\MAPS".
    while (bytes[i] != 0) {
        if (IsLeadByte(bytes[i], charSetCode)) {
            // A lead byte right before the terminator ends the scan rather than stepping past the
            // end.
            if (bytes[i + 1] == 0) break;
            i += 2;
            continue;
        }
        if (bytes[i] == '\\' || bytes[i] == '/' || bytes[i] == ':') last = i;
        ++i;
    }
    const bool hasSeparator = last != static_cast<std::size_t>(-1);
    const char* name = hasSeparator ? path + last + 1 : path;
    // A separator at index 0, as in "\*.TXT", leaves the directory part empty, so the search runs
    // in the current directory.
    const std::size_t directoryLength = (hasSeparator && last > 0) ? last : 0;
    // On failure both outputs stay as the empty strings set above.
    if (std::strlen(name) >= kPartSize || directoryLength >= kPartSize) return -1;
    if (namePart != nullptr) std::strcpy(namePart, name);
    if (directoryPart != nullptr) {
        std::memcpy(directoryPart, path, directoryLength);
        directoryPart[directoryLength] = '\0';
    }
    return 0;
}

int MatchWildcard(const char* name, const char* pattern, const ArchiveContext* context) {
    return MatchWildcardBytes(name, pattern, context != nullptr ? context->charSetCode : 0);
}

int ArchiveFindNext(ArchiveFindState* state, KitFindData* out) {
    if (state == nullptr || state->context == nullptr || state->directory == nullptr) return -1;
    const ArchiveContext* context = state->context;
    const ArchiveDirectoryRecord directory = LoadArchiveDirectoryRecord(state->directory);
    // With a parent and three entries, positions 0 to 4 read ".", "..", then entries 0 to 2.
    const std::int64_t leading = directory.parentOffset != kArchiveNoParent ? 2 : 1;
    const std::int64_t length = leading + directory.entryCount;
    std::int64_t position = state->index;
    for (; position < length; ++position) {
        if (position < leading) {
            const char* dots = position == 0 ? "." : "..";
            if (MatchWildcardBytes(dots, state->pattern, context->charSetCode) != 0) continue;
            if (out != nullptr) {
                std::memset(out, 0, sizeof(*out));
                std::strcpy(out->name, dots);
                out->isDirectory = 1;
            }
            break;
        }
        const std::uint8_t* entryBytes =
            ArchiveDirectoryEntry(context, state->directory, static_cast<std::uint32_t>(position - leading));
        const ArchiveFileEntry entry = LoadArchiveFileEntry(entryBytes, context->version);
        const char* stored = ArchiveStoredName(context, entry.nameOffset);
        // A name too long for the find record is not reported rather than reported cut.
        if (std::strlen(stored) >= sizeof(KitFindData::name)) continue;
        // The pattern was upper-cased in ArchiveFindFirst, so it is matched against the upper-case
        // name, while the stored name is the one reported.
        if (MatchWildcardBytes(ArchiveUpperName(context, entry.nameOffset), state->pattern,
                               context->charSetCode) != 0) {
            continue;
        }
        if (out != nullptr) {
            std::memset(out, 0, sizeof(*out));
            std::strcpy(out->name, stored);
            out->isDirectory = (entry.attributes & kArchiveDirectoryAttribute) != 0 ? 1 : 0;
            out->sizeLow = out->isDirectory ? 0 : entry.dataSize;
            FillDateRecordFromFileTime(entry.creationTime, &out->created);
            FillDateRecordFromFileTime(entry.lastWriteTime, &out->lastWritten);
        }
        break;
    }
    // The index is left on the match, not past it. Once the listing is exhausted it equals length,
    // so later calls keep returning -1.
    state->index = static_cast<std::int32_t>(position);
    return position < length ? 0 : -1;
}

std::intptr_t ArchiveFindFirst(ArchiveContext* context, const char* pattern, KitFindData* out) {
    if (context == nullptr || pattern == nullptr) return -1;
    auto* state = static_cast<ArchiveFindState*>(
        AllocateKitMemory(sizeof(ArchiveFindState), kArchiveModuleName, __LINE__));
    if (state == nullptr) return -1;
    std::memset(state, 0, sizeof(*state));
    state->context = context;
    char name[kPartSize];
    char directory[kPartSize];
    if (SplitDirectoryAndPattern(pattern, context, name, directory) != 0) {
        FreeKitMemory(state);
        return -1;
    }
    UpperCaseArchiveName(name, context->charSetCode);
    UpperCaseArchiveName(directory, context->charSetCode);
    // ChangeArchiveDirectory moves the context's current directory; the target is kept in the
    // state and the noted directory is put back, so a search never moves the archive.
    std::uint8_t* const noted = context->currentDirectory;
    if (directory[0] == '\0') {
        state->directory = noted;
    } else {
        const int moved = ChangeArchiveDirectory(context, directory, 1, nullptr);
        state->directory = context->currentDirectory;
        context->currentDirectory = noted;
        if (moved != 0) {
            FreeKitMemory(state);
            return -1;
        }
    }
    std::strcpy(state->pattern, name);
    state->index = 0;
    // The first match is reported here and the position moved past it so the next call resumes
    // after it. With no match the state is freed and no handle is returned.
    if (ArchiveFindNext(state, out) != 0) {
        FreeKitMemory(state);
        return -1;
    }
    ++state->index;
    return reinterpret_cast<std::intptr_t>(state);
}

std::intptr_t StreamFindFirst(const char* pattern, KitFindData* out) {
    if (pattern == nullptr) return -1;
    auto* record = static_cast<StreamFindRecord*>(
        AllocateKitMemory(sizeof(StreamFindRecord), kArchiveModuleName, __LINE__));
    if (record == nullptr) return -1;
    std::memset(record, 0, sizeof(*record));
    char inner[kFullPathSize];
    char plain[kFullPathSize];
    if (LocateArchiveForPath(pattern, &record->archiveIndex, nullptr, inner, nullptr, plain) == 0) {
        record->isArchive = 1;
        ArchiveSlot* slot = GetArchiveSlot(record->archiveIndex);
        record->inner = slot != nullptr ? ArchiveFindFirst(&slot->context, inner, out) : -1;
        // No record will be left to close this archive, so the slot the lookup took is released
        // here.
        if (record->inner == -1) ReleaseArchive(record->archiveIndex);
    } else {
        record->isArchive = 0;
        // The pattern as the lookup read it, as an open reads it.
        record->inner = PlainFindFirst(plain[0] != '\0' ? plain : pattern, out);
    }
    if (record->inner == -1) {
        FreeKitMemory(record);
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(record);
}

int StreamFindNext(std::intptr_t findHandle, KitFindData* out) {
    // 0 and -1 are never handles, so they are refused before the cast.
    if (findHandle == -1 || findHandle == 0) return -1;
    auto* record = reinterpret_cast<StreamFindRecord*>(findHandle);
    if (!record->isArchive) return PlainFindNext(record->inner, out);
    auto* state = reinterpret_cast<ArchiveFindState*>(record->inner);
    if (ArchiveFindNext(state, out) != 0) return -1;
    // Same advance as in ArchiveFindFirst: the next search starts after this match.
    ++state->index;
    return 0;
}

int StreamFindClose(std::intptr_t findHandle) {
    if (findHandle == -1 || findHandle == 0) return 0;
    auto* record = reinterpret_cast<StreamFindRecord*>(findHandle);
    if (record->isArchive) {
        // The state is freed before the archive is released, since it points at that archive's
        // context.
        FreeFindState(record->inner);
        ReleaseArchive(record->archiveIndex);
    } else {
        PlainFindClose(record->inner);
    }
    FreeKitMemory(record);
    return 0;
}
