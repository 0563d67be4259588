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
// archive collected meanwhile can be opened again from the cache. The walk that found it tried every
// outer folder of it longer than `triedFrom` bytes and found no archive there.
struct LookupCache {
    int archiveIndex;
    char upperPath[kFullPathSize];
    char openPath[kFullPathSize];
    std::size_t prefixLength; // 0 while empty
    std::size_t triedFrom;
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

int AcquireArchive(int hint, const char* upperPath, const char* openPath, bool probeFirst,
                   ArchiveFault* fault) {
    if (fault != nullptr) *fault = ArchiveFault::kNotThere;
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
    if (slot == nullptr) {
        if (fault != nullptr) *fault = ArchiveFault::kNoMemory;
        return -1;
    }
    std::memset(slot, 0, sizeof(*slot));
    ClearArchiveContext(&slot->context);
    if (OpenArchiveStreaming(&slot->context, openPath, GetArchiveKeyForOpen(), fault) != 0) {
        CloseAndClearArchive(&slot->context);
        FreeKitMemory(slot);
        return -1;
    }
    if (fault != nullptr) *fault = ArchiveFault::kNone;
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

// What a lookup found: the archive that covers the path, the member's path in it and where the caller's
// bytes inside it begin; or, when none covers the path, the path the plain file system is to be asked for.
struct Lookup {
    int archive = -1;
    const char* rest = nullptr;
    char member[kFullPathSize];
    char* plainPath = nullptr; // kFullPathSize bytes, or none
};

void ClearRefusal(ArchiveLookupReport* report) {
    if (report == nullptr) return;
    report->refusedFolder = 0;
    report->refusal = ArchiveFault::kNone;
    report->refusedArchive[0] = report->refusedFolderOnDisk[0] = '\0';
}

// An archive that is there but will not open is passed over; the report names it as the caller named
// its folder: the caller's bytes before the separator that `rest` follows.
void NoteRefusal(ArchiveLookupReport* report, ArchiveFault fault, const char* path, const char* rest,
                 const char* upperArchive, const char* folderOnDisk, std::size_t folderOnDiskLength) {
    if (report == nullptr || (fault != ArchiveFault::kDamaged && fault != ArchiveFault::kNoMemory)) return;
    report->refusedFolder = static_cast<std::size_t>(rest - path) - 1;
    report->refusal = fault;
    std::strcpy(report->refusedArchive, upperArchive);
    std::memcpy(report->refusedFolderOnDisk, folderOnDisk, folderOnDiskLength);
    report->refusedFolderOnDisk[folderOnDiskLength] = '\0';
}

// A refused archive matters only while the path still goes through its folder: a ".." after it may have
// climbed back out, and then the file found, or missed, is none of that folder's.
void ForgetRefusalLeftBehind(ArchiveLookupReport* report, const char* original, std::size_t length) {
    if (report == nullptr || report->refusedFolder == 0) return;
    const std::size_t folder = std::strlen(report->refusedFolderOnDisk);
    if (folder <= length && std::memcmp(original, report->refusedFolderOnDisk, folder) == 0 &&
        (folder == length || original[folder] == '/'))
        return;
    ClearRefusal(report);
}

// Reads the rest of a path no archive covers, to give the plain file system the path as read here rather
// than the caller's: the file system would apply ".." to folders on disk, only through folders that exist,
// and to bytes the walk read inside an archive's character set. The caller's trailing separator stays, so
// that a path naming a folder still does. Left empty (the caller's path then serves) when there is no
// path, or it does not fit.
void FinishPlainPath(FolderWalk* walk, const char* path, char* original, char* plainPath) {
    while (walk->Next()) {
    }
    if (plainPath == nullptr || path[0] == '\0' || walk->TooLong() || !walk->Finish()) return;
    std::size_t length = std::strlen(original);
    const bool folder = IsSeparator(path[std::strlen(path) - 1]) && original[length - 1] != '/';
    if (length + (folder ? 1 : 0) >= kFullPathSize) return;
    std::memcpy(plainPath, original, length);
    if (folder) plainPath[length++] = '/';
    plainPath[length] = '\0';
}

// The path is read as a full path, folder by folder: the folders outside any archive by the plain rule as
// the file system names them, each folder the path goes into tried for an archive beside it, from the
// outermost; once one opens, the caller's bytes after its separator are read by that archive's character
// set as its member's path. A ".." that climbs back out of the archive's folder leaves that archive, and
// the walk reads on outside it, so that the archive that covers the path is the outermost with its folder
// in the path as read. Only folders the caller named are tried: a relative path's from the current
// directory down (an archive beside a folder that merely holds the current directory never counts), an
// absolute path's from the root; the root itself names no archive, and the file's own name is never taken
// for a folder.
// From the cache the same folders are read, with the archive found last standing for a walk: it covers
// the path at its folder when each outer folder gone into before was one that the walk which found it
// tried; any other folder is the walk's to try (kAskTheWalk), and so is a path that ends uncovered, so
// that the walk can name the refused archives on its way.
Cover FindCoveringArchive(const char* directory, const char* path, bool fromCache, Lookup* lookup,
                          ArchiveLookupReport* report) {
    char upper[kFullPathSize];
    char original[kFullPathSize];
    FolderWalk walk(upper, original);
    if (!walk.Start(directory, path)) return Cover::kNone;
    const char* extension = GetEffectiveArchiveExtension();
    char upperArchive[kFullPathSize];
    char openArchive[kFullPathSize];
    bool tryArchives = true;
    while (tryArchives && walk.Next()) {
        if (!GoesInto(walk.Rest())) continue;
        const std::size_t end = walk.Length();
        int found = -1;
        ArchiveFault fault = ArchiveFault::kNone;
        if (fromCache) {
            const std::size_t cached = g_cache.prefixLength;
            if (end > cached || std::memcmp(upper, g_cache.upperPath, end) != 0) return Cover::kAskTheWalk;
            if (end < cached) {
                if (g_cache.upperPath[end] == '/' && end > g_cache.triedFrom) continue; // known to hold none
                return Cover::kAskTheWalk;
            }
            // The folder of the archive found last: that archive decides, with no walk.
            found = AcquireArchive(g_cache.archiveIndex, g_cache.upperPath, g_cache.openPath, false, &fault);
            NoteRefusal(report, fault, path, walk.Rest(), g_cache.upperPath, original, end);
            if (found < 0) tryArchives = false;
        } else {
            if (!MakeArchivePath(upper, end, extension, upperArchive) ||
                !MakeArchivePath(original, end, extension, openArchive)) {
                continue; // no archive path this long can exist
            }
            found = AcquireArchive(-1, upperArchive, openArchive, true, &fault);
            NoteRefusal(report, fault, path, walk.Rest(), upperArchive, original, end);
        }
        if (found < 0) continue;
        const char* left = nullptr;
        const MemberPath read =
            ReadMemberPath(walk.Rest(), GetArchiveSlot(found)->context.charSetCode, lookup->member, &left);
        if (read == MemberPath::kLeft) {
            ReleaseArchive(found);
            walk.LeaveFolder(left);
            continue;
        }
        // A path that comes back to the archive's root names the folder itself, which is no file.
        if (read == MemberPath::kTooLong || lookup->member[0] == '\0' ||
            end + 1 + std::strlen(lookup->member) >= kFullPathSize) {
            ReleaseArchive(found);
            break;
        }
        if (!fromCache) {
            std::strcpy(g_cache.upperPath, upperArchive);
            std::strcpy(g_cache.openPath, openArchive);
            g_cache.prefixLength = end;
            g_cache.triedFrom = walk.NamedFrom();
        }
        g_cache.archiveIndex = found;
        ForgetRefusalLeftBehind(report, original, end);
        lookup->archive = found;
        lookup->rest = walk.Rest();
        return Cover::kArchive;
    }
    if (fromCache && tryArchives) return Cover::kAskTheWalk;
    FinishPlainPath(&walk, path, original, lookup->plainPath);
    ForgetRefusalLeftBehind(report, original, walk.Length());
    return Cover::kNone;
}

} // namespace

int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath) {
    return LocateArchiveForPath(path, archiveIndex, archivePath, innerPath, nullptr);
}

int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath,
                         ArchiveLookupReport* report, char* plainPath) {
    if (report != nullptr) report->coveringFolder = 0;
    ClearRefusal(report);
    if (plainPath != nullptr) plainPath[0] = '\0';
    if (path == nullptr || archiveIndex == nullptr) return -1;
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) return -1;
    Lookup lookup;
    lookup.plainPath = plainPath;
    Cover cover = Cover::kAskTheWalk;
    if (g_cache.prefixLength != 0) cover = FindCoveringArchive(directory, path, true, &lookup, report);
    if (cover == Cover::kAskTheWalk) {
        ClearRefusal(report);
        cover = FindCoveringArchive(directory, path, false, &lookup, report);
    }
    if (cover != Cover::kArchive) return -1;
    *archiveIndex = lookup.archive;
    if (report != nullptr) report->coveringFolder = static_cast<std::size_t>(lookup.rest - path) - 1;
    CopyPath(archivePath, g_cache.upperPath);
    CopyPath(innerPath, lookup.member);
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
