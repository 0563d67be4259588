// Folder times for the suites that check kept folder listings: the kit judges how old a folder is by a
// clock the test sets against the folder's own times, and times are set as archivers and coarse file
// systems leave them.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/core/plain_path.h"

// The later of the modification and change times of a file or folder, from which the kit counts how
// old it is; zero when it has no status.
inline std::chrono::nanoseconds LastChange(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::chrono::nanoseconds(0);
    const auto since = [](const timespec& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    return std::max(since(info.st_mtim), since(info.st_ctim));
}

// While it lives, the kit judges folder times by a clock that shows `later` past the last change of
// `path`, however long the test takes between its steps.
class FolderClock {
  public:
    FolderClock(const std::string& path, std::chrono::nanoseconds later) { ShowLater(path, later); }
    ~FolderClock() { SetPlainFolderClock(0); }
    FolderClock(const FolderClock&) = delete;
    FolderClock& operator=(const FolderClock&) = delete;
    // Sets the clock anew, for a folder that has changed since.
    void ShowLater(const std::string& path, std::chrono::nanoseconds later) {
        SetPlainFolderClock((LastChange(path) + later).count());
    }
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
