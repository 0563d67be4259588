// Folder times for the suites that check kept folder listings: folders made a moment ago judged as long
// settled, and times set as archivers and coarse file systems leave them.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <string>

#include "platform/core/plain_path.h"

// While it lives, the kit judges folder times as if its clock were `ahead` in the future.
class FolderClockAhead {
  public:
    explicit FolderClockAhead(std::chrono::nanoseconds ahead) { SetPlainFolderClockAhead(ahead.count()); }
    ~FolderClockAhead() { SetPlainFolderClockAhead(0); }
    FolderClockAhead(const FolderClockAhead&) = delete;
    FolderClockAhead& operator=(const FolderClockAhead&) = delete;
};

// Sets the access and modification times of a file or folder, as tar, rsync -t, cp -p and unzip do;
// its change time becomes now, which nobody can set.
inline bool SetFileTimes(const std::string& path, const timespec& time) {
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The present moment cut to whole seconds, minus `secondsBack`.
inline timespec WholeSecondsAgo(long secondsBack) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return timespec{now.tv_sec - secondsBack, 0};
}
