// The kit's plain-file set: files, current directory and folder search over POSIX.
// These fill the plain StreamFunctionTable and are what the archive reader reads archive files with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PlainFile; // opaque; owned by the kit's plain-file set

// Where a seek counts its offset from; every seek of the kit and the archive reader takes these values.
enum KitSeekOrigin : int { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

struct KitDateRecord {
    std::int32_t year, month, day, hour, minute, second; // local time
};

// The local time of a moment given in seconds since 1970-01-01 UTC; all zero when it has none.
void FillKitDateRecord(std::int64_t unixSeconds, KitDateRecord* out);

struct KitFindData {
    char name[260];
    std::int32_t isDirectory;
    std::uint32_t sizeLow;
    std::uint32_t sizeHigh;
    KitDateRecord created;
    KitDateRecord lastWritten;
};

// None on failure, with errno telling why (EMFILE or ENFILE when the system has no descriptor left).
// Only a regular file opens; a folder, a FIFO or a device is refused without waiting.
PlainFile* PlainFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
// As PlainFileOpen, and writes the path as found on disk (its letter case may differ from the path
// given) into spelling, when given; none also when that does not fit.
PlainFile* PlainFileOpenSpelled(const char* path, char* spelling, std::size_t spellingCapacity);
// As PlainFileOpenSpelled for files that are usually not there (archives beside data folders): the
// name is looked up in its folder's listing, kept until the folder changes, before anything is opened,
// so that a miss costs a status call on the folder and one on the name as written.
PlainFile* PlainFileOpenListed(const char* path, char* spelling, std::size_t spellingCapacity);
// A C stream over an existing regular file opened for reading ("rb"), for the files the game reads
// itself; none for anything else, a FIFO or a device included, without waiting on it.
std::FILE* OpenRegularFileForReading(const char* path);
int PlainFileClose(PlainFile* file);
std::int64_t PlainFileTell(PlainFile* file);
int PlainFileSeek(PlainFile* file, std::int64_t offset, int origin);
std::size_t PlainFileRead(void* buffer, std::size_t elementSize, std::size_t count, PlainFile* file);
int PlainFileEof(PlainFile* file);    // -1 at end, else 0
int PlainFileIsIdle(PlainFile* file); // 1 when no read work is pending

int PlainSetCurrentDirectory(const char* path); // non-zero on success
int PlainGetCurrentDirectory(char* buffer);     // buffer of 260 bytes; length written, 0 on failure
// 1 when the path names a folder, as written or matched without regard to case as plain opens match
// it; else 0.
int PlainFolderExists(const char* path);

// Makes the folder that holds the program's executable the current directory, so that the files the
// program keeps beside itself are found wherever it was started from. `executablePath` names the
// executable; none: this process's own. 0 when that folder is current; -1 when it cannot be found or
// entered, in which case one notice says so and the current directory stays as it was.
int EnterProgramFolder(const char* executablePath);

std::intptr_t PlainFindFirst(const char* pattern, KitFindData* out); // find handle, or -1
int PlainFindNext(std::intptr_t findHandle, KitFindData* out);       // 0, or -1 when no more
int PlainFindClose(std::intptr_t findHandle);                        // 0, or -1
