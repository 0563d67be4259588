/*
 * Makes fresh folders under TMPDIR, or /tmp when it is unset or empty, with mkdtemp, and removes
 * them with their contents on destruction. A kEnter folder also becomes the working directory, and
 * the destructor restores the earlier one first. Write sends names inside the folder through
 * WriteFileBytes, which creates missing parent folders before writing.
 */
#include "tests/support/scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // An empty vector makes a zero-length file without calling fwrite. The fclose result also
    // counts, because buffered bytes are only flushed there.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

ScratchFolder::ScratchFolder(Place place, const char* prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp fills in the trailing XXXXXX in place. On failure path_ stays empty, so path()
    // reports it and the destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    if (place == kEnter) {
        std::error_code failed;
        // previous_ is set only for kEnter, so only such a folder changes the directory back when
        // destroyed.
        previous_ = std::filesystem::current_path(failed).string();
        std::filesystem::current_path(path_, failed);
    }
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // The folder is left before it is removed, so the process never stays inside a deleted
    // directory.
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string full = File(name);
    WriteFileBytes(full, bytes);
    return full;
}
