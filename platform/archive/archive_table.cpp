#include "platform/archive/internal/archive_table.h"

#include <cstring>
#include <unistd.h>

#include "platform/archive/internal/archive_open.h"
#include "platform/archive/archive_settings.h"
#include "platform/core/plain_path.h"

namespace {

constexpr const char* kModule = "RuZuzided_";

ArchiveSlot* g_slots[kArchiveTableSize];
int g_openArchives = 0;

// The archive found by the last successful walk. Its folder is the first `prefixLength` bytes of
// `upperPath`; `openPath` is the same archive path in the case the file system knows it by, so that an
// archive collected meanwhile can be opened again from the cache.
struct LookupCache {
    int archiveIndex;
    char upperPath[kFullPathSize];
    char openPath[kFullPathSize];
    std::size_t prefixLength; // 0 while empty
};
LookupCache g_cache;

int g_layerInitialised = 0;
KitLock* g_layerLock = nullptr;

// folder + "." + extension into a kFullPathSize buffer; false when it does not fit.
bool MakeArchivePath(const char* folder, std::size_t folderLength, const char* extension, char* out) {
    const std::size_t extensionLength = std::strlen(extension);
    if (folderLength + 1 + extensionLength >= kFullPathSize) return false;
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '.';
    std::memcpy(out + folderLength + 1, extension, extensionLength + 1);
    return true;
}

bool CopyPath(char* out, const char* path) {
    if (out == nullptr) return true;
    return CopyStringBounded(out, kFullPathSize, path) >= 0;
}

} // namespace

int AcquireArchive(int hint, const char* upperPath, const char* openPath) {
    return AcquireArchive(hint, upperPath, openPath, false);
}

int AcquireArchive(int hint, const char* upperPath, const char* openPath, bool probeFirst, bool* refused) {
    if (refused != nullptr) *refused = false;
    if (upperPath == nullptr || openPath == nullptr) return -1;
    if (hint >= 0 && hint < kArchiveTableSize && g_slots[hint] != nullptr &&
        std::strcmp(g_slots[hint]->path, upperPath) == 0) {
        ++g_slots[hint]->referenceCount;
        return hint;
    }
    int lastEmpty = -1;
    for (int i = 0, seen = 0; i < kArchiveTableSize && seen < g_openArchives; ++i) {
        if (g_slots[i] == nullptr) {
            lastEmpty = i;
            continue;
        }
        ++seen;
        if (std::strcmp(g_slots[i]->path, upperPath) == 0) {
            ++g_slots[i]->referenceCount;
            return i;
        }
    }
    if (std::strlen(upperPath) >= kFullPathSize) return -1;
    if (g_openArchives == kArchiveTableSize) {
        CollectUnusedArchives();
        if (g_openArchives == kArchiveTableSize) return -1;
        lastEmpty = -1;
    }
    int index = lastEmpty;
    if (index < 0) {
        for (index = 0; index < kArchiveTableSize && g_slots[index] != nullptr; ++index) {
        }
        if (index == kArchiveTableSize) return -1;
    }
    // Most folders have no archive beside them: their kept listing says so without a file being opened.
    if (probeFirst) {
        const char* slash = std::strrchr(openPath, '/');
        if (slash != nullptr) {
            char folder[kFullPathSize];
            const std::size_t folderLength =
                slash == openPath ? 1 : static_cast<std::size_t>(slash - openPath);
            std::memcpy(folder, openPath, folderLength);
            folder[folderLength] = '\0';
            if (PlainFolderMayHold(folder, slash + 1, std::strlen(slash + 1)) == 0) return -1;
        }
    }
    // The archive is opened in place: its context is never copied once it holds its tables.
    auto* slot = static_cast<ArchiveSlot*>(AllocateKitMemory(sizeof(ArchiveSlot), kModule, __LINE__));
    if (slot == nullptr) return -1;
    std::memset(slot, 0, sizeof(*slot));
    ClearArchiveContext(&slot->context);
    if (OpenArchiveStreaming(&slot->context, openPath, GetArchiveKeyForOpen()) != 0) {
        if (refused != nullptr) *refused = slot->context.path[0] != '\0';
        CloseAndClearArchive(&slot->context);
        FreeKitMemory(slot);
        return -1;
    }
    slot->referenceCount = 1;
    std::strcpy(slot->path, upperPath);
    g_slots[index] = slot;
    ++g_openArchives;
    return index;
}

void ReleaseArchive(int archiveIndex) {
    ArchiveSlot* slot = GetArchiveSlot(archiveIndex);
    if (slot != nullptr && slot->referenceCount > 0) --slot->referenceCount;
}

ArchiveSlot* GetArchiveSlot(int archiveIndex) {
    if (archiveIndex < 0 || archiveIndex >= kArchiveTableSize) return nullptr;
    return g_slots[archiveIndex];
}

void CollectUnusedArchives() {
    const int open = g_openArchives;
    for (int i = 0, seen = 0; i < kArchiveTableSize && seen < open; ++i) {
        ArchiveSlot* slot = g_slots[i];
        if (slot == nullptr) continue;
        ++seen;
        if (slot->referenceCount > 0) continue;
        CloseAndClearArchive(&slot->context);
        FreeKitMemory(slot);
        g_slots[i] = nullptr;
        --g_openArchives;
    }
}

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Whether the path goes on into the folder whose separator `rest` follows. It does not when, past "."
// and empty components, it names nothing more (the folder itself) or climbs straight back out with
// ".." and more: such a folder is only passed through on disk. These are ASCII bytes right after a
// separator, which every character set reads alike.
bool GoesInto(const char* rest) {
    const char* p = rest;
    for (;;) {
        if (IsSeparator(p[0])) {
            ++p;
        } else if (p[0] == '.' && IsSeparator(p[1])) {
            p += 2;
        } else {
            break;
        }
    }
    if (p[0] == '\0') return false;
    return !(p[0] == '.' && p[1] == '.' && IsSeparator(p[2]));
}

enum class Cover { kArchive, kNone, kAskTheWalk };

// An archive that is there but will not open is passed over; the report names it as the caller named
// its folder: the caller's bytes before the separator that `rest` follows.
void NoteRefusal(ArchiveLookupReport* report, const char* path, const char* rest, const char* upperArchive,
                 const char* folderOnDisk, std::size_t folderOnDiskLength) {
    if (report == nullptr) return;
    report->refusedFolder = static_cast<std::size_t>(rest - path) - 1;
    std::strcpy(report->refusedArchive, upperArchive);
    std::memcpy(report->refusedFolderOnDisk, folderOnDisk, folderOnDiskLength);
    report->refusedFolderOnDisk[folderOnDiskLength] = '\0';
}

// The folders the path goes into, from the outermost, each read by the plain rule as the file system
// names it: the first with an archive beside it covers the path, and everything after that folder's
// separator lies inside the archive (`rest`), read by the archive's rule alone. Only folders the caller
// named are tried: a relative path's from the current directory down (an archive beside a folder that
// merely holds the current directory never counts), an absolute path's from the root; the root itself
// names no archive, and the file's own name is never taken for a folder.
// From the cache the same folders are read, with the archive found last standing for a walk: it covers
// the path when its folder is reached with only its outer folders gone into before, where the walk that
// found it found nothing; any other folder is the walk's to try (kAskTheWalk).
Cover FindCoveringArchive(const char* directory, const char* path, bool fromCache, int* found,
                          const char** rest, ArchiveLookupReport* report) {
    char upper[kFullPathSize];
    char original[kFullPathSize];
    FolderWalk walk(upper, original);
    if (!walk.Start(directory, path)) return Cover::kNone;
    const char* extension = GetEffectiveArchiveExtension();
    while (walk.Next()) {
        if (!GoesInto(walk.Rest())) continue;
        const std::size_t end = walk.Length();
        if (fromCache) {
            const std::size_t cached = g_cache.prefixLength;
            if (end > cached || std::memcmp(upper, g_cache.upperPath, end) != 0) return Cover::kAskTheWalk;
            if (end < cached) {
                if (g_cache.upperPath[end] == '/') continue; // an outer folder of the cached archive's
                return Cover::kAskTheWalk;
            }
            // The folder of the archive found last: that archive decides, with no walk.
            bool refused = false;
            *found =
                AcquireArchive(g_cache.archiveIndex, g_cache.upperPath, g_cache.openPath, false, &refused);
            if (*found < 0) {
                if (refused) NoteRefusal(report, path, walk.Rest(), g_cache.upperPath, original, end);
                return Cover::kNone;
            }
            g_cache.archiveIndex = *found;
            *rest = walk.Rest();
            return Cover::kArchive;
        }
        char upperArchive[kFullPathSize];
        char openArchive[kFullPathSize];
        if (!MakeArchivePath(upper, end, extension, upperArchive) ||
            !MakeArchivePath(original, end, extension, openArchive)) {
            continue; // no archive path this long can exist
        }
        bool refused = false;
        *found = AcquireArchive(-1, upperArchive, openArchive, true, &refused);
        if (refused) NoteRefusal(report, path, walk.Rest(), upperArchive, original, end);
        if (*found >= 0) {
            g_cache.archiveIndex = *found;
            std::strcpy(g_cache.upperPath, upperArchive);
            std::strcpy(g_cache.openPath, openArchive);
            g_cache.prefixLength = end;
            *rest = walk.Rest();
            return Cover::kArchive;
        }
    }
    return fromCache ? Cover::kAskTheWalk : Cover::kNone;
}

} // namespace

int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath) {
    return LocateArchiveForPath(path, archiveIndex, archivePath, innerPath, nullptr);
}

int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath,
                         ArchiveLookupReport* report) {
    if (report != nullptr) {
        report->coveringFolder = 0;
        report->refusedFolder = 0;
        report->refusedArchive[0] = report->refusedFolderOnDisk[0] = '\0';
    }
    if (path == nullptr || archiveIndex == nullptr) return -1;
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) return -1;
    {
        // A path or a current directory too long for the buffers is not covered.
        char upper[kFullPathSize];
        char original[kFullPathSize];
        if (BuildFullPaths(directory, path, upper, original) != 0) return -1;
    }
    int found = -1;
    const char* rest = nullptr;
    Cover cover = Cover::kAskTheWalk;
    if (g_cache.prefixLength != 0) cover = FindCoveringArchive(directory, path, true, &found, &rest, report);
    if (cover == Cover::kAskTheWalk)
        cover = FindCoveringArchive(directory, path, false, &found, &rest, report);
    if (cover != Cover::kArchive) return -1;
    // A path that comes back to the archive's root names the folder itself, which is no file.
    char member[kFullPathSize];
    if (!MakeMemberPath(rest, GetArchiveSlot(found)->context.charSetCode, member) || member[0] == '\0') {
        ReleaseArchive(found);
        return -1;
    }
    *archiveIndex = found;
    if (report != nullptr) report->coveringFolder = static_cast<std::size_t>(rest - path) - 1;
    CopyPath(archivePath, g_cache.upperPath);
    CopyPath(innerPath, member);
    return 0;
}

int InitArchiveLayer() {
    if (g_layerInitialised) return -1;
    if (InitKitLock(&g_layerLock) != 0) return -1;
    CollectUnusedArchives();
    g_layerInitialised = 1;
    return 0;
}

int TermArchiveLayer() {
    if (!g_layerInitialised) return -1;
    CollectUnusedArchives();
    DeleteKitLock(&g_layerLock);
    g_layerInitialised = 0;
    return 0;
}

int IsArchiveLayerInitialised() {
    return g_layerInitialised;
}

KitLock* GetArchiveLayerLock() {
    return g_layerLock;
}

int CountOpenArchives() {
    return g_openArchives;
}
