// The archive-aware file operations: every open asks first whether an archive covers the path and, if
// one does, serves the file from a member stream of that archive; otherwise it opens the plain file.
// Open files are named by handles into one table: the slot number OR 0xF0000000, never 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/kit_plain_file.h"

constexpr int kOpenFileTableSize = 32768;
constexpr std::uintptr_t kStreamHandleTag = 0xF0000000u;

// A handle, or 0 on any failure (table full, no memory, an archive that covers the path but lacks the
// member, or a missing plain file). The third argument is not read.
std::uintptr_t StreamOpen(const char* path, int cacheFlag, int third, int asyncFlag);
int StreamClose(std::uintptr_t handle);                                 // 0, or -1 for a bad handle
std::int64_t StreamTell(std::uintptr_t handle);                         // -1 for a bad handle
int StreamSeek(std::uintptr_t handle, std::int64_t offset, int origin); // -1 for a bad handle
// Whole elements read; 0 for a bad handle or an element size of 0. A member near its end delivers
// every remaining byte, a part of the last element included.
std::size_t StreamRead(void* destination, std::size_t elementSize, std::size_t count, std::uintptr_t handle);
int StreamEof(std::uintptr_t handle);    // -1 at the end or for a bad handle, else 0
int StreamIsIdle(std::uintptr_t handle); // 1 when no read work is pending, -1 for a bad handle
// 0 when the current directory was changed, -1 when not.
int StreamSetCurrentDirectory(const char* path);
// Writes the current directory into a buffer of 256 bytes: 0, or -1 (buffer empty) when it cannot be
// read or does not fit.
int StreamGetCurrentDirectory(char* buffer);

// Why this thread's last failed StreamOpen failed, in words for a message (UTF-8): "not found", the
// system's reason for a plain file, "not in the archive Data01.dat", "damaged in the archive
// Data01.dat", "out of memory", or "archive Data01.dat refused as damaged and no folder Data01 behind
// it", the archive and folder named as the path named them. Empty after an open that succeeded. An
// archive that was refused as damaged while its folder served instead is said once, as a notice of its
// own.
const char* StreamOpenFailure();

// For tests: the number of open files in the table.
int CountOpenStreams();
