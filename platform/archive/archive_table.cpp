#include "platform/archive/internal/archive_table.h"

#include <cstring>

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
    char upper[kFullPathSize];
    char original[kFullPathSize];
    std::size_t sources[kFullPathSize];
    std::size_t namedFrom = 0;
    // A path or a current directory too long for the buffers is not covered.
    if (MakeFullPaths(path, upper, original, &namedFrom, sources) != 0) return -1;

    // An archive that is there but will not open is passed over; the report names it, as the caller
    // named its folder.
    bool refused = false;
    auto noteRefusal = [&](std::size_t folderEnd, const char* upperArchive, const char* folderOnDisk,
                           std::size_t folderOnDiskLength) {
        if (!refused || report == nullptr) return;
        report->refusedFolder = sources[folderEnd];
        std::strcpy(report->refusedArchive, upperArchive);
        std::memcpy(report->refusedFolderOnDisk, folderOnDisk, folderOnDiskLength);
        report->refusedFolderOnDisk[folderOnDiskLength] = '\0';
    };

    int found = -1;
    std::size_t prefix = 0;
    const std::size_t cached = g_cache.prefixLength;
    if (cached > namedFrom && std::strncmp(upper, g_cache.upperPath, cached) == 0 && upper[cached] == '/') {
        // Under the folder of the archive found last: that archive decides, with no walk.
        found = AcquireArchive(g_cache.archiveIndex, g_cache.upperPath, g_cache.openPath, false, &refused);
        if (found < 0) {
            noteRefusal(cached, g_cache.upperPath, original, cached);
            return -1;
        }
        g_cache.archiveIndex = found;
        prefix = cached;
    } else {
        // Every folder the caller named, from the outermost down; the root itself names no archive, and
        // the file's own name is never taken for a folder. Folders above the ones named are not the
        // caller's to choose: an archive planted beside one of them must not stand in for its data.
        // Each folder the caller named follows a '/' from namedFrom on; a path that names none (such as
        // "x/../") ends right at namedFrom, and nothing past its end is looked at.
        const char* extension = GetEffectiveArchiveExtension();
        std::size_t position = namedFrom;
        for (;;) {
            if (upper[position] != '/') return -1;
            const std::size_t start = position + 1;
            std::size_t end = start;
            while (upper[end] != '\0' && upper[end] != '/') ++end;
            if (upper[end] == '\0' || end == start) return -1;
            char upperArchive[kFullPathSize];
            char openArchive[kFullPathSize];
            // A longer folder makes a longer archive path, so nothing deeper can fit either.
            if (!MakeArchivePath(upper, end, extension, upperArchive) ||
                !MakeArchivePath(original, end, extension, openArchive)) {
                return -1;
            }
            found = AcquireArchive(-1, upperArchive, openArchive, true, &refused);
            noteRefusal(end, upperArchive, original, end);
            if (found >= 0) {
                g_cache.archiveIndex = found;
                std::strcpy(g_cache.upperPath, upperArchive);
                std::strcpy(g_cache.openPath, openArchive);
                g_cache.prefixLength = end;
                prefix = end;
                break;
            }
            position = end;
        }
    }
    // The folders up to the archive were matched as bytes, as the file system names them; what lies
    // inside the archive follows its own character set, so it is read again from the caller's bytes
    // after the component that named the archive's folder (the same for a walk and a cache hit).
    const char* tail = path + sources[prefix];
    if (*tail == '/' || *tail == '\\') ++tail;
    char member[kFullPathSize];
    if (!MakeMemberPath(tail, GetArchiveSlot(found)->context.charSetCode, member)) {
        ReleaseArchive(found);
        return -1;
    }
    *archiveIndex = found;
    if (report != nullptr) report->coveringFolder = sources[prefix];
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
