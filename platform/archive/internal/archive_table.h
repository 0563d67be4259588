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
// Only folders the caller named are tried: a relative path's from the current directory down (an
// archive beside a folder that merely holds the current directory never counts), an absolute path's
// from the root.
// `archivePath` (kFullPathSize bytes, upper-cased) and `innerPath` (kFullPathSize bytes) may be none.
// The folders are read one by one as plain bytes, as the file system names them; the first that the path
// goes into with an archive beside it covers the path, and every byte after that folder's separator is
// the inner path, read by the archive's character set alone (a double-byte character kept whole and
// unchanged, so a second byte '\' separates nothing), with a-z upper-cased, '/' between components and
// "." and ".." resolved, ".." stopping at the archive's root. A folder the path climbs straight back out
// of ("Data02/../") is only passed through, and a path that comes back to the archive's root names no
// file: neither is covered by that archive.
int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath);

// What a lookup met on its way, so that messages can name archives and folders as the caller named
// them: the caller's first bytes path[0, n) name a folder, and its archive is that name, "." and the
// archive extension.
struct ArchiveLookupReport {
    std::size_t coveringFolder; // the folder of the archive that covers the path; 0 when none does
    // The innermost folder whose archive file is there but does not open as an archive (damaged, or no
    // archive at all), so that the walk passed it over; 0 when none was.
    std::size_t refusedFolder;
    char refusedArchive[kFullPathSize];      // that archive's upper-cased full path: which archive it is
    char refusedFolderOnDisk[kFullPathSize]; // its folder's full path as the file system is asked for it
};
// As above, and fills the report when given.
int LocateArchiveForPath(const char* path, int* archiveIndex, char* archivePath, char* innerPath,
                         ArchiveLookupReport* report);

// The open archive known as `upperPath`, or that archive opened from `openPath` (the same path in the
// case the file system knows it by), with one reference added. `hint` (or -1) is tried first. Returns
// the archive index, or -1.
int AcquireArchive(int hint, const char* upperPath, const char* openPath);
// As above; with `probeFirst` an archive that is not open yet is first looked for in its folder's kept
// listing, so that a folder with no archive beside it costs no open. `refused`, when given, tells
// whether a failure met an archive file that is there but does not open as an archive.
int AcquireArchive(int hint, const char* upperPath, const char* openPath, bool probeFirst,
                   bool* refused = nullptr);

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
