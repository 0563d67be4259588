#include "platform/archive/stream_operations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/archive/archive_settings.h"
#include "platform/archive/internal/archive_table.h"
#include "platform/archive/internal/member_stream.h"
#include "platform/core/kit_core.h"

namespace {

constexpr const char* kModule = "RuZuzided_";

// The kit's log lines, in the code page the game's text uses.
constexpr const char* kTableFullMessage =
    "\x93\xaf\x8e\x9e\x82\xc9\x8a\x4a\x82\xaf\x82\xe9\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x90\x94\x82\xaa"
    "\x8c\xc0\x8a\x45\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\n";
constexpr const char* kNoRecordMemoryMessage =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8f\xee\x95\xf1\x82\xf0\x8a\x69\x94\x5b\x82\xb7\x82\xe9\x83\x81"
    "\x83\x82\x83\x8a\x82\xcc\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n";
constexpr const char* kMemberMissingMessage =
    "\x82\x63\x82\x77\x82\x60\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x92\x86\x82\xc9\x8e\x77\x92\xe8\x82\xcc"
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\n";

struct OpenFileRecord {
    std::int32_t isArchive;
    PlainFile* plainFile;
    std::int32_t archiveIndex;
    ArchiveFileStream stream;
};

// Why this thread's last open failed, for the kit's loaders to name in their message.
thread_local char g_openFailure[2 * kFullPathSize + 128];

void NoteOpenFailure(const char* text) {
    CopyStringBounded(g_openFailure, sizeof g_openFailure, text);
}

// The caller's first `length` bytes (a folder it named), for a message: UTF-8, as the player reads it;
// with `extension`, the archive beside that folder.
void NamedFolder(const char* path, std::size_t length, const char* extension, char* out,
                 std::size_t capacity) {
    char named[kFullPathSize + 64];
    if (length >= kFullPathSize) length = kFullPathSize - 1;
    std::memcpy(named, path, length);
    named[length] = '\0';
    if (extension != nullptr) {
        std::strcat(named, ".");
        std::strncat(named, extension, 62);
    }
    ConvertCp932ToUtf8(named, out, capacity);
}

// A damaged archive that was passed over. When its folder is there and so serves in its place, that is
// said once per archive; when it is not, the file cannot be had, and the failure says why.
// An archive that could not be read for want of memory is no damage to report: when its folder serves,
// nothing is said.
void ReportRefusedArchive(const char* path, const ArchiveLookupReport& report, bool served) {
    if (report.refusedFolder == 0) return;
    char archive[kFullPathSize + 64];
    char folder[kFullPathSize];
    NamedFolder(path, report.refusedFolder, GetEffectiveArchiveExtension(), archive, sizeof archive);
    NamedFolder(path, report.refusedFolder, nullptr, folder, sizeof folder);
    char text[sizeof archive + sizeof folder + 96];
    if (report.refusal == ArchiveFault::kNoMemory) {
        if (served) return;
        std::snprintf(text, sizeof text, "out of memory to read the archive %s", archive);
        NoteOpenFailure(text);
        return;
    }
    if (served || PlainFolderExists(report.refusedFolderOnDisk)) {
        std::snprintf(text, sizeof text, "archive %s refused as damaged; reading the folder %s instead",
                      archive, folder);
        char key[kFullPathSize + 16];
        std::snprintf(key, sizeof key, "archive %s", report.refusedArchive);
        WriteKitNoticeOnce(key, text);
        return;
    }
    std::snprintf(text, sizeof text, "archive %s refused as damaged and no folder %s behind it", archive,
                  folder);
    NoteOpenFailure(text);
}

OpenFileRecord* g_openFiles[kOpenFileTableSize];
int g_openFileCount = 0;
// No slot below this one is empty, so the search for the lowest empty slot starts here.
int g_lowestFreeCandidate = 0;

// The record behind a handle, or none. Only the exact form open hands out is accepted: the tag in the
// high four bits, nothing above them, and a slot that holds a file.
OpenFileRecord* RecordOf(std::uintptr_t handle) {
    if ((handle & ~std::uintptr_t{0x0FFFFFFF}) != kStreamHandleTag) return nullptr;
    const std::uintptr_t slot = handle & 0x0FFFFFFF;
    if (slot >= kOpenFileTableSize) return nullptr;
    return g_openFiles[slot];
}

// Open and close run under the layer lock while the layer is up. Once it is shut down its lock is gone,
// and only the kit's own thread is left to close what is still open.
class LayerGuard {
  public:
    explicit LayerGuard(int line) : held_(IsArchiveLayerInitialised() != 0) {
        if (held_) EnterKitLock(GetArchiveLayerLock(), kModule, line);
    }
    ~LayerGuard() {
        if (held_) LeaveKitLock(GetArchiveLayerLock());
    }
    LayerGuard(const LayerGuard&) = delete;
    LayerGuard& operator=(const LayerGuard&) = delete;

  private:
    bool held_;
};

} // namespace

std::uintptr_t StreamOpen(const char* path, int cacheFlag, int /*third*/, int asyncFlag) {
    g_openFailure[0] = '\0';
    if (path == nullptr) return 0;
    if (!IsArchiveLayerInitialised()) InitArchiveLayer();
    LayerGuard guard(__LINE__);
    if (g_openFileCount >= kOpenFileTableSize) {
        WriteKitLog(kTableFullMessage);
        NoteOpenFailure("too many files open");
        return 0;
    }
    int slot = g_lowestFreeCandidate;
    while (g_openFiles[slot] != nullptr) ++slot; // the count guarantees an empty slot
    auto* record = static_cast<OpenFileRecord*>(AllocateKitMemory(sizeof(OpenFileRecord), kModule, __LINE__));
    if (record == nullptr) {
        WriteKitLog(kNoRecordMemoryMessage);
        NoteOpenFailure("out of memory");
        return 0;
    }
    std::memset(record, 0, sizeof(*record));
    // Large; open runs under the layer lock.
    static char memberPath[kFullPathSize];
    static char plainPath[kFullPathSize];
    static ArchiveLookupReport report;
    if (LocateArchiveForPath(path, &record->archiveIndex, nullptr, memberPath, &report, plainPath) == 0) {
        record->isArchive = 1;
        ArchiveSlot* archive = GetArchiveSlot(record->archiveIndex);
        ArchiveFault fault = ArchiveFault::kNotThere;
        const bool opened = archive != nullptr && OpenArchiveFileStream(&record->stream, &archive->context,
                                                                        memberPath, asyncFlag, &fault) == 0;
        if (!opened) {
            const int error = errno;
            // The archive that covers the folder decides: a plain file beside it is not tried.
            ReleaseArchive(record->archiveIndex);
            FreeKitMemory(record);
            WriteKitLog(kMemberMissingMessage);
            char archive[kFullPathSize + 64];
            NamedFolder(path, report.coveringFolder, GetEffectiveArchiveExtension(), archive, sizeof archive);
            char text[sizeof archive + 128];
            if (fault == ArchiveFault::kDamaged) {
                std::snprintf(text, sizeof text, "damaged in the archive %s", archive);
            } else if (fault == ArchiveFault::kNoMemory) {
                std::snprintf(text, sizeof text, "out of memory");
            } else if (fault == ArchiveFault::kUnreadable) {
                std::snprintf(text, sizeof text, "the archive %s cannot be read: %s", archive,
                              std::strerror(error));
            } else {
                std::snprintf(text, sizeof text, "not in the archive %s", archive);
            }
            NoteOpenFailure(text);
            return 0;
        }
    } else {
        record->isArchive = 0;
        // The path as the lookup read it, with ".." already applied: the file system would apply it
        // only through folders that exist.
        record->plainFile = PlainFileOpen(plainPath[0] != '\0' ? plainPath : path, cacheFlag, 1, asyncFlag);
        if (record->plainFile == nullptr) {
            const int error = errno;
            FreeKitMemory(record);
            NoteOpenFailure(error == ENOENT || error == ENOTDIR ? "not found" : std::strerror(error));
            ReportRefusedArchive(path, report, false);
            return 0;
        }
        ReportRefusedArchive(path, report, true);
    }
    g_openFiles[slot] = record;
    ++g_openFileCount;
    g_lowestFreeCandidate = slot + 1;
    return static_cast<std::uintptr_t>(slot) | kStreamHandleTag;
}

int StreamClose(std::uintptr_t handle) {
    LayerGuard guard(__LINE__);
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isArchive) {
        ReleaseArchive(record->archiveIndex);
        CloseArchiveFileStream(&record->stream);
    } else {
        PlainFileClose(record->plainFile);
    }
    const int slot = static_cast<int>(handle & 0x0FFFFFFF);
    g_openFiles[slot] = nullptr;
    --g_openFileCount;
    if (slot < g_lowestFreeCandidate) g_lowestFreeCandidate = slot;
    FreeKitMemory(record);
    return 0;
}

std::int64_t StreamTell(std::uintptr_t handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isArchive ? TellArchiveFileStream(&record->stream) : PlainFileTell(record->plainFile);
}

int StreamSeek(std::uintptr_t handle, std::int64_t offset, int origin) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isArchive ? SeekArchiveFileStream(&record->stream, offset, origin)
                             : PlainFileSeek(record->plainFile, offset, origin);
}

std::size_t StreamRead(void* destination, std::size_t elementSize, std::size_t count, std::uintptr_t handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr || elementSize == 0) return 0;
    if (!record->isArchive) return PlainFileRead(destination, elementSize, count, record->plainFile);
    // A product that does not fit asks for the most whole elements that do; the member's end is
    // nearer than that anyway.
    const std::size_t maxCount = static_cast<std::size_t>(-1) / elementSize;
    const std::size_t bytes = (count > maxCount ? maxCount : count) * elementSize;
    return ReadArchiveFileStream(&record->stream, destination, bytes) / elementSize;
}

int StreamEof(std::uintptr_t handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isArchive ? EofArchiveFileStream(&record->stream) : PlainFileEof(record->plainFile);
}

int StreamIsIdle(std::uintptr_t handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isArchive ? CompleteDeferredStreamStep(&record->stream)
                             : PlainFileIsIdle(record->plainFile);
}

int StreamSetCurrentDirectory(const char* path) {
    if (path == nullptr) return -1;
    return PlainSetCurrentDirectory(path) != 0 ? 0 : -1;
}

int StreamGetCurrentDirectory(char* buffer) {
    if (buffer == nullptr) return -1;
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr || CopyStringBounded(buffer, 256, directory) < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return 0;
}

int CountOpenStreams() {
    return g_openFileCount;
}

const char* StreamOpenFailure() {
    return g_openFailure;
}
