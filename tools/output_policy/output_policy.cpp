/*
 * Tracks the newest modification time among the registered sources, then compares an output's time
 * against it. AddFolderTree walks subfolders recursively, and AddRunningProgram resolves the
 * executable through /proc/self/exe. Add all sources before calling NeedsWriting, which sees only
 * the times gathered so far.
 */
#include "tools/output_policy/output_policy.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// Seconds decide first, nanoseconds only on a tie; equal times are not later, so an output stamped
// like its newest source counts as current.
bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

OutputPolicy OutputPolicy::OnlyStale() {
    OutputPolicy policy;
    policy.onlyStale_ = true;
    return policy;
}

bool OutputPolicy::AddSource(const std::string& path, std::string* error) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (Later(info.st_mtim, newestSource_)) newestSource_ = info.st_mtim;
    return true;
}

bool OutputPolicy::AddRunningProgram(std::string* error) {
    char self[4096];
    // One byte is held back for the terminator, which readlink does not write.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        if (error) *error = std::string("cannot find the running program: ") + std::strerror(errno);
        return false;
    }
    self[length] = '\0';
    return AddSource(self, error);
}

bool OutputPolicy::AddFolderTree(const std::string& folder, std::string* error) {
    if (!AddSource(folder, error)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        if (error) *error = "cannot list folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        ok = ::stat(path.c_str(), &info) == 0 &&
             (S_ISDIR(info.st_mode) ? AddFolderTree(path, error) : AddSource(path, error));
        if (!ok) {
            // A message already set by the nested call is kept; only a failed stat here fills it.
            if (error && error->empty()) *error = "cannot read " + path + ": " + std::strerror(errno);
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

bool OutputPolicy::NeedsWriting(const std::string& output) const {
    if (!onlyStale_) return true;
    struct stat info;
    // A missing or unreadable output is always written.
    if (::stat(output.c_str(), &info) != 0) return true;
    return Later(newestSource_, info.st_mtim);
}
