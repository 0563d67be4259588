// The file layer's table of twelve operations, the plain set in table form, and one forwarder per slot.
#include "platform/kit_file.h"
#include "platform/kit_stream_routing.h"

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

// The archive-aware set serves files from the start, even before the kit starts; kit start-up then installs
// the default set for the archives setting.
StreamFunctionTable g_StreamFunctions = kArchiveStreamSet;

KitFileHandle KitFileOpen(const char* path, int cacheFlag, int third, int asyncFlag) {
    if (g_StreamFunctions.open == nullptr || path == nullptr) return 0;
    return g_StreamFunctions.open(path, cacheFlag, third, asyncFlag);
}

int KitFileClose(KitFileHandle handle) {
    return g_StreamFunctions.close == nullptr ? -1 : g_StreamFunctions.close(handle);
}

std::int64_t KitFileTell(KitFileHandle handle) {
    return g_StreamFunctions.tell == nullptr ? -1 : g_StreamFunctions.tell(handle);
}

int KitFileSeek(KitFileHandle handle, std::int64_t offset, int origin) {
    return g_StreamFunctions.seek == nullptr ? -1 : g_StreamFunctions.seek(handle, offset, origin);
}

std::size_t KitFileRead(void* destination, std::size_t elementSize, std::size_t count, KitFileHandle handle) {
    if (g_StreamFunctions.read == nullptr) return 0;
    return g_StreamFunctions.read(destination, elementSize, count, handle);
}

int KitFileEof(KitFileHandle handle) {
    return g_StreamFunctions.eof == nullptr ? -1 : g_StreamFunctions.eof(handle);
}

int KitFileIsIdle(KitFileHandle handle) {
    return g_StreamFunctions.isIdle == nullptr ? -1 : g_StreamFunctions.isIdle(handle);
}

int KitSetCurrentDirectory(const char* path) {
    if (g_StreamFunctions.setCurrentDirectory == nullptr || path == nullptr) return -1;
    return g_StreamFunctions.setCurrentDirectory(path);
}

int KitGetCurrentDirectory(char* buffer) {
    if (g_StreamFunctions.getCurrentDirectory == nullptr || buffer == nullptr) return -1;
    return g_StreamFunctions.getCurrentDirectory(buffer);
}
