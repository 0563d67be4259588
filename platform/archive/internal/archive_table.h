// The process-wide table of open archives, the walk that finds the archive covering a path, and the
// one-entry cache that spares the walk for the next file of the same folder. Open files and searches
// hold archives by index and reference count; idle archives stay open until a collection.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/archive/archive_layer.h"
#include "platform/archive/internal/archive_context.h"
#include "platform/archive/internal/archive_paths.h"
#include "platform/core/kit_core.h"

constexpr int kArchiveTableSize = 4096;

struct ArchiveSlot {
    std::int32_t referenceCount;
    ArchiveContext context;
    char path[kFullPathSize]; // the upper-cased archive path the slot is known by
};

// 0 when an archive covers `path`, with one reference added to it that the caller gives back with
// ReleaseArchive; -1 when none does (also for a path or current directory too long for the buffers).
// `archivePath` (kFullPathSize bytes, upper-cased) and `innerPath` (kFullPathSize bytes) may be none.
// The path is read as a full path: the folders outside any archive one by one as plain bytes, as the file
// system names them, and everything after the separator of a folder with an archive beside it by that
// archive's character set (a double-byte character kept whole and unchanged, so a second byte '\'
// separates nothing). "." is dropped and ".." removes the component before it in either part, so a path
// that climbs back out of an archive's folder leaves that archive and is covered, if at all, by an
// archive of the folders it does go into. The outermost folder of the path so read with an archive beside
// it covers the path, and the inner path is what lies after it, with a-z upper-cased and '/' between
// components. Only folders the caller named are tried: a relative path's from the current directory down
// (an archive beside a folder that merely holds the current directory never counts), an absolute path's
// from the root. A folder the path climbs straight back out of ("Data02/../") is only passed through, and
// a path that comes back to an archive's root names no file: neither is covered by that archive.
int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath);

// What a lookup met on its way, so that messages can name archives and folders as the caller named
// them: the caller's first bytes path[0, n) name a folder, and its archive is that name, "." and the
// archive extension.
struct ArchiveLookupReport {
    std::size_t coveringFolder; // the folder of the archive that covers the path; 0 when none does
    // The innermost folder the path goes through whose archive file is there but does not open as an
    // archive (damaged, or no archive at all, or no memory to read it), so that the walk passed it over;
    // 0 when none was.
    std::size_t refusedFolder;
    ArchiveFault refusal;                    // kDamaged or kNoMemory
    char refusedArchive[kFullPathSize];      // that archive's upper-cased full path: which archive it is
    char refusedFolderOnDisk[kFullPathSize]; // its folder's full path as the file system is asked for it
};
// As above, and fills the report when given. When no archive covers the path, `plainPath`
// (kFullPathSize bytes, or none) receives the path to ask the file system for instead of the caller's:
// the full path as read above, in the caller's letter case, ending in '/' when the caller's path ended in
// a separator; it is left empty when the path could not be read (the caller's own path then serves).
int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath,
                         ArchiveLookupReport* report, char* plainPath = nullptr);

// The open archive known as `upperPath`, or that archive opened from `openPath` (the same path in the
// case the file system knows it by), with one reference added. `hint` (or -1) is tried first. Returns
// the archive index, or -1.
int AcquireArchive(int hint, const char* upperPath, const char* openPath);
// As above; with `probeFirst` an archive that is not open yet is first looked for in its folder's kept
// listing, so that a folder with no archive beside it costs no open. `fault`, when given, tells why a
// failure failed: kNotThere when no archive file was opened (none there, or no room in the table),
// kNoMemory when memory to open one ran out, kDamaged for an archive file that is there but is none.
int AcquireArchive(int hint, const char* upperPath, const char* openPath, bool probeFirst,
                   ArchiveFault* fault = nullptr);

// Gives one reference back; the archive stays open, idle, until a collection.
void ReleaseArchive(int archiveIndex);

// The slot of an archive index, or none when the index holds no archive.
ArchiveSlot* GetArchiveSlot(int archiveIndex);

// Closes every open archive that no file or search uses.
void CollectUnusedArchives();

// The lock of the open-file table, the reference counts and the lookup cache; none outside
// InitArchiveLayer and TermArchiveLayer.
KitLock* GetArchiveLayerLock();

// For tests: the number of open archives.
int CountOpenArchives();
