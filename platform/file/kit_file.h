// The kit's file layer: every data file the kit loads goes through this table of twelve operations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/core/kit_plain_file.h"

using KitFileHandle = std::uintptr_t; // 0 = failed open

struct StreamFunctionTable {
    KitFileHandle (*open)(const char* path, int cacheFlag, int third, int asyncFlag);
    int (*close)(KitFileHandle handle);
    std::int64_t (*tell)(KitFileHandle handle);
    int (*seek)(KitFileHandle handle, std::int64_t offset, int origin);
    std::size_t (*read)(void* destination, std::size_t elementSize, std::size_t count, KitFileHandle handle);
    int (*eof)(KitFileHandle handle);
    int (*isIdle)(KitFileHandle handle);
    int (*setCurrentDirectory)(const char* path);
    int (*getCurrentDirectory)(char* buffer);
    std::intptr_t (*findFirst)(const char* pattern, KitFindData* out);
    int (*findNext)(std::intptr_t findHandle, KitFindData* out);
    int (*findClose)(std::intptr_t findHandle);
};

// The plain-file set in table form.
extern const StreamFunctionTable kPlainStreamSet;

// Forwarders to slots 0..8. Open hands out the kit's own handle (0 for a failed open), which stays
// served by the set that opened it until it is closed, whatever set the table holds meanwhile.
KitFileHandle KitFileOpen(const char* path, int cacheFlag, int third, int asyncFlag);
// Why this thread's last KitFileOpen failed, in words for a message (UTF-8): "not found", the system's
// reason, or what the archive reader met (a damaged archive with no folder behind it, a member its
// archive lacks). Empty after an open that succeeded.
const char* KitFileOpenFailure();
int KitFileClose(KitFileHandle handle);
std::int64_t KitFileTell(KitFileHandle handle);
int KitFileSeek(KitFileHandle handle, std::int64_t offset, int origin);
std::size_t KitFileRead(void* destination, std::size_t elementSize, std::size_t count, KitFileHandle handle);
int KitFileEof(KitFileHandle handle);
int KitFileIsIdle(KitFileHandle handle);
int KitSetCurrentDirectory(const char* path);
int KitGetCurrentDirectory(char* buffer);

// Kit start-up and end: the file layer's share (saves and restores the current directory).
int KitFileLayerStart();
int KitFileLayerEnd();

// Reads a whole file through the table: open, size by seeking to the end, read it as one element, close.
// 0 and the bytes, or -1 when the file is missing, empty, unreadable or larger than the loaders accept;
// `why` (when given) then says which, in words for a message.
int KitReadWholeFile(const char* path, std::vector<unsigned char>* bytes, const char** why = nullptr);
