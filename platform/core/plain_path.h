// Finding a plain file on a case-sensitive file system for a path written without regard to case.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes into resolved the path as it exists on disk: the exact path when it exists, else each
// component matched without regard to ASCII case ('\' and '/' both separate components). 0 on success,
// -1 when nothing matches or the result does not fit.
int ResolvePlainPath(const char* path, char* resolved, std::size_t capacity);

// As ResolvePlainPath for a caller that has just found the exact path missing: the exact probe is
// skipped, and when the path's folder exists as written its listing is consulted first. On failure
// errno is EMFILE or ENFILE when a folder could not be read for want of a descriptor.
int ResolvePlainPathCaseless(const char* path, char* resolved, std::size_t capacity);

// 0 when the folder surely holds no entry named like `name` (its first `length` bytes) in any letter
// case, 1 when it may (also when the folder cannot be read): a cheap test before opening files that are
// usually absent.
int PlainFolderMayHold(const char* folder, const char* name, std::size_t length);

// Folder listings that case-insensitive matches were answered from, kept until the folder changes.
// For tests: the number of times a folder was read.
long PlainFolderListingCount();
// For tests: folder times are judged against this moment (nanoseconds since the epoch) instead of the
// clock, so that how old a folder counts is set by the test and not by how long it took to get there;
// 0 goes back to the clock.
void SetPlainFolderClock(std::int64_t nanoseconds);
