// The file layer's table of twelve operations, the plain set in table form, and one forwarder per slot.
#include "platform/file/kit_file.h"
#include "platform/file/kit_stream_routing.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/archive/stream_operations.h"

namespace {

PlainFile* AsPlain(KitFileHandle handle) {
    return reinterpret_cast<PlainFile*>(handle);
}

KitFileHandle PlainSetOpen(const char* path, int cacheFlag, int third, int asyncFlag) {
    return reinterpret_cast<KitFileHandle>(PlainFileOpen(path, cacheFlag, third, asyncFlag));
}

int PlainSetClose(KitFileHandle handle) {
    return handle == 0 ? -1 : PlainFileClose(AsPlain(handle));
}

std::int64_t PlainSetTell(KitFileHandle handle) {
    return handle == 0 ? -1 : PlainFileTell(AsPlain(handle));
}

int PlainSetSeek(KitFileHandle handle, std::int64_t offset, int origin) {
    return handle == 0 ? -1 : PlainFileSeek(AsPlain(handle), offset, origin);
}

std::size_t PlainSetRead(void* destination, std::size_t elementSize, std::size_t count,
                         KitFileHandle handle) {
    return handle == 0 ? 0 : PlainFileRead(destination, elementSize, count, AsPlain(handle));
}

int PlainSetEof(KitFileHandle handle) {
    return handle == 0 ? -1 : PlainFileEof(AsPlain(handle));
}

int PlainSetIsIdle(KitFileHandle handle) {
    return handle == 0 ? -1 : PlainFileIsIdle(AsPlain(handle));
}

} // namespace

const StreamFunctionTable kPlainStreamSet = {
    PlainSetOpen,
    PlainSetClose,
    PlainSetTell,
    PlainSetSeek,
    PlainSetRead,
    PlainSetEof,
    PlainSetIsIdle,
    PlainSetCurrentDirectory,
    PlainGetCurrentDirectory,
    PlainFindFirst,
    PlainFindNext,
    PlainFindClose,
};

namespace {

// Every file the kit opens stays with the set that opened it until it is closed: the table may be
// switched meanwhile (the archives setting, another default set, a caller's own set), and a handle of
// one set means nothing, or another file, to the next. The kit therefore hands out handles of its own,
// each remembering its set and that set's handle.
struct KitOpenFile {
    StreamFunctionTable set;
    KitFileHandle inner;
    bool used;
};

std::mutex g_openFilesMutex;
std::vector<KitOpenFile> g_openFiles; // kit handle h is entry h - 1
std::vector<std::size_t> g_freeEntries;

KitFileHandle RememberOpenFile(const StreamFunctionTable& set, KitFileHandle inner) {
    std::lock_guard<std::mutex> lock(g_openFilesMutex);
    std::size_t index;
    if (!g_freeEntries.empty()) {
        index = g_freeEntries.back();
        g_freeEntries.pop_back();
    } else {
        index = g_openFiles.size();
        g_openFiles.push_back(KitOpenFile{});
    }
    g_openFiles[index] = KitOpenFile{set, inner, true};
    return static_cast<KitFileHandle>(index + 1);
}

// The set and handle behind a kit handle; false for one the kit did not hand out or has closed.
bool LookUpOpenFile(KitFileHandle handle, KitOpenFile* out) {
    std::lock_guard<std::mutex> lock(g_openFilesMutex);
    if (handle == 0 || handle > g_openFiles.size() || !g_openFiles[handle - 1].used) return false;
    *out = g_openFiles[handle - 1];
    return true;
}

void ForgetOpenFile(KitFileHandle handle) {
    std::lock_guard<std::mutex> lock(g_openFilesMutex);
    if (handle == 0 || handle > g_openFiles.size() || !g_openFiles[handle - 1].used) return;
    g_openFiles[handle - 1].used = false;
    g_freeEntries.push_back(static_cast<std::size_t>(handle - 1));
}

// Why this thread's last open failed. The archive reader keeps its own words until its next open, which
// comes after the caller has read these; any other set leaves errno.
thread_local const char* g_openFailure = "";

void NoteOpenFailure(const StreamFunctionTable& set, int error) {
    if (set.open == StreamOpen && StreamOpenFailure()[0] != '\0')
        g_openFailure = StreamOpenFailure();
    else if (error == ENOENT || error == ENOTDIR || error == 0)
        g_openFailure = "not found";
    else
        g_openFailure = std::strerror(error);
}

} // namespace

KitFileHandle KitFileOpen(const char* path, int cacheFlag, int third, int asyncFlag) {
    g_openFailure = "";
    const StreamFunctionTable set = InstalledStreamSet();
    if (set.open == nullptr || path == nullptr) {
        NoteOpenFailure(set, 0);
        return 0;
    }
    errno = 0;
    const KitFileHandle inner = set.open(path, cacheFlag, third, asyncFlag);
    if (inner == 0) {
        NoteOpenFailure(set, errno);
        return 0;
    }
    return RememberOpenFile(set, inner);
}

const char* KitFileOpenFailure() {
    return g_openFailure;
}

int KitFileClose(KitFileHandle handle) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file)) return -1;
    ForgetOpenFile(handle);
    return file.set.close == nullptr ? -1 : file.set.close(file.inner);
}

std::int64_t KitFileTell(KitFileHandle handle) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file) || file.set.tell == nullptr) return -1;
    return file.set.tell(file.inner);
}

int KitFileSeek(KitFileHandle handle, std::int64_t offset, int origin) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file) || file.set.seek == nullptr) return -1;
    return file.set.seek(file.inner, offset, origin);
}

std::size_t KitFileRead(void* destination, std::size_t elementSize, std::size_t count, KitFileHandle handle) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file) || file.set.read == nullptr) return 0;
    return file.set.read(destination, elementSize, count, file.inner);
}

int KitFileEof(KitFileHandle handle) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file) || file.set.eof == nullptr) return -1;
    return file.set.eof(file.inner);
}

int KitFileIsIdle(KitFileHandle handle) {
    KitOpenFile file;
    if (!LookUpOpenFile(handle, &file) || file.set.isIdle == nullptr) return -1;
    return file.set.isIdle(file.inner);
}

int KitSetCurrentDirectory(const char* path) {
    if (InstalledStreamSet().setCurrentDirectory == nullptr || path == nullptr) return -1;
    return InstalledStreamSet().setCurrentDirectory(path);
}

int KitGetCurrentDirectory(char* buffer) {
    if (InstalledStreamSet().getCurrentDirectory == nullptr || buffer == nullptr) return -1;
    return InstalledStreamSet().getCurrentDirectory(buffer);
}
