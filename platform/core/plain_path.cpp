// Data paths come from Windows-minded callers ("Data01/KSPN_Title.bmp" for data01/kspn_title.bmp), so a
// path that does not exist as written is matched component by component without regard to case.
//
// Reading a folder to match one name is the expensive part, and the same folders are asked about on
// every open (is there an archive beside this data folder?). A folder's listing is therefore kept and
// reused while the folder's device, inode, modification time and change time stay the same. Archivers
// and copies put modification times back, but none can set the change time, so any change to the
// folder's entries since the listing was read shows. File times come from a coarse clock (two seconds
// on FAT), so a folder changed within the same tick as it was read could keep its times: a listing is
// kept only once both times lie more than that tick in the past, and read anew until then.
//
// Some file systems keep no change time of their own (FAT and exFAT give the modification time once a
// folder is read from disk again), and others may not be read at all (a folder that may be entered but
// not listed). So a listing only ever saves work: a name it lacks is still looked for as written before
// it counts as absent, and a folder that cannot be read may hold anything.
#include "platform/core/plain_path.h"

#include "platform/core/kit_core.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

bool Exists(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(const char* text, std::size_t length) {
    std::string lower(text, length);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

// Appends text of the given length to buffer (holding used bytes); false when it does not fit.
bool Append(char* buffer, std::size_t capacity, std::size_t* used, const char* text, std::size_t length) {
    if (*used + length + 1 > capacity) return false;
    std::memcpy(buffer + *used, text, length);
    *used += length;
    buffer[*used] = '\0';
    return true;
}

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A listing is kept once its folder's times are further behind the moment it was read than the
// coarsest file clock in common use (FAT's two seconds), so that any later change gives the folder a
// time it did not have.
constexpr std::int64_t kSettledNanoseconds = std::int64_t{2} * 1000000000;
constexpr std::size_t kListingSlots = 64;

struct FolderListing {
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    // Lower-cased name -> the name on disk; among several names alike the smallest by byte order, so
    // that the choice does not depend on the folder's order.
    std::unordered_map<std::string, std::string> names;
    std::unordered_set<std::string> exact; // every name as it is on disk
};

std::mutex g_listingMutex;
FolderListing g_listings[kListingSlots];
std::size_t g_nextListingSlot = 0;
std::atomic<long> g_listingReads{0};
std::atomic<std::int64_t> g_clockForTests{0};

bool ReadListing(const char* folder, FolderListing* out) {
    DIR* dir = ::opendir(folder[0] != '\0' ? folder : ".");
    if (dir == nullptr) return false;
    ++g_listingReads;
    out->names.clear();
    out->exact.clear();
    while (const dirent* entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        out->exact.emplace(entry->d_name, length);
        auto [it, inserted] = out->names.emplace(LowerAscii(entry->d_name, length), entry->d_name);
        if (!inserted && std::strcmp(entry->d_name, it->second.c_str()) < 0) it->second = entry->d_name;
    }
    ::closedir(dir);
    return true;
}

// Whether folder holds an entry named exactly like the component.
bool HoldsAsWritten(const char* folder, const char* component, std::size_t length) {
    const char* base = folder[0] != '\0' ? folder : ".";
    const std::size_t baseLength = std::strlen(base);
    char path[PATH_MAX];
    std::size_t used = 0;
    if (!Append(path, sizeof(path), &used, base, baseLength)) return false;
    if (base[baseLength - 1] != '/' && !Append(path, sizeof(path), &used, "/", 1)) return false;
    if (!Append(path, sizeof(path), &used, component, length)) return false;
    struct stat info;
    return ::lstat(path, &info) == 0;
}

// What a folder says about one name.
enum class Listed {
    kFound,   // the name on disk is in `found`
    kAbsent,  // no entry of that name in any letter case
    kUnknown, // the folder could not be read and holds no entry named exactly so; errno tells why
};

// Looks in folder (whose status the caller has) for the entry whose name equals the component without
// regard to ASCII case.
Listed MatchInListing(const char* folder, const struct stat& info, const char* component, std::size_t length,
                      char* found, std::size_t foundCapacity) {
    const std::string key = LowerAscii(component, length);
    auto answer = [&](const FolderListing& listing) {
        // The name as written wins over names that differ from it only in case.
        if (listing.exact.count(std::string(component, length)) != 0) {
            if (length + 1 > foundCapacity) return false;
            std::memcpy(found, component, length);
            found[length] = '\0';
            return true;
        }
        const auto it = listing.names.find(key);
        if (it == listing.names.end() || it->second.size() + 1 > foundCapacity) return false;
        std::memcpy(found, it->second.c_str(), it->second.size() + 1);
        return true;
    };
    const std::int64_t modified = Nanoseconds(info.st_mtim);
    const std::int64_t changed = Nanoseconds(info.st_ctim);
    bool listed = true;
    int listingError = 0;
    bool matched = false;
    {
        std::lock_guard<std::mutex> lock(g_listingMutex);
        bool kept = false;
        for (const FolderListing& listing : g_listings) {
            if (listing.inode == info.st_ino && listing.device == info.st_dev &&
                listing.modified == modified && listing.changed == changed && listing.folder == folder) {
                matched = answer(listing);
                kept = true;
                break;
            }
        }
        if (!kept) {
            std::int64_t now = g_clockForTests.load();
            if (now == 0) {
                timespec clock{};
                ::clock_gettime(CLOCK_REALTIME, &clock);
                now = Nanoseconds(clock);
            }
            FolderListing fresh;
            listed = ReadListing(folder, &fresh);
            listingError = errno;
            if (listed) {
                matched = answer(fresh);
                if (now - std::max(modified, changed) > kSettledNanoseconds) {
                    fresh.folder = folder;
                    fresh.device = info.st_dev;
                    fresh.inode = info.st_ino;
                    fresh.modified = modified;
                    fresh.changed = changed;
                    // A folder known under this name but changed since replaces its old listing in place.
                    std::size_t slot = g_nextListingSlot;
                    for (std::size_t i = 0; i < kListingSlots; ++i) {
                        if (g_listings[i].folder == folder) slot = i;
                    }
                    if (slot == g_nextListingSlot)
                        g_nextListingSlot = (g_nextListingSlot + 1) % kListingSlots;
                    g_listings[slot] = std::move(fresh);
                }
            }
        }
    }
    if (matched) return Listed::kFound;
    if (length + 1 <= foundCapacity && HoldsAsWritten(folder, component, length)) {
        std::memcpy(found, component, length);
        found[length] = '\0';
        return Listed::kFound;
    }
    if (!listed) {
        errno = listingError; // the caller learns why, a want of descriptors among the reasons
        return Listed::kUnknown;
    }
    return Listed::kAbsent;
}

bool MatchComponent(const char* folder, const char* component, std::size_t length, char* found,
                    std::size_t foundCapacity) {
    struct stat info;
    if (::stat(folder[0] != '\0' ? folder : ".", &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return MatchInListing(folder, info, component, length, found, foundCapacity) == Listed::kFound;
}

// Every component in turn: as written when it exists, else matched in its folder's listing.
int ResolveByComponents(const char* path, char* resolved, std::size_t capacity) {
    std::size_t used = 0;
    resolved[0] = '\0';
    const char* p = path;
    if (IsSeparator(*p)) {
        if (!Append(resolved, capacity, &used, "/", 1)) return -1;
        while (IsSeparator(*p)) ++p;
    }
    char name[256];
    while (*p != '\0') {
        const char* end = p;
        while (*end != '\0' && !IsSeparator(*end)) ++end;
        const std::size_t length = static_cast<std::size_t>(end - p);
        const bool special = (length == 1 && p[0] == '.') || (length == 2 && p[0] == '.' && p[1] == '.');
        if (length > 0) {
            if (used > 0 && resolved[used - 1] != '/' && !Append(resolved, capacity, &used, "/", 1))
                return -1;
            const std::size_t folderLength = used;
            // Probe the component as written first; only a miss costs a look at the listing.
            if (!Append(resolved, capacity, &used, p, length)) return -1;
            if (!special && !Exists(resolved)) {
                resolved[folderLength] = '\0';
                used = folderLength;
                if (length >= sizeof(name)) return -1;
                if (!MatchComponent(resolved, p, length, name, sizeof(name))) return -1;
                if (!Append(resolved, capacity, &used, name, length)) return -1;
            }
        }
        p = end;
        while (IsSeparator(*p)) ++p;
    }
    return (used > 0 && Exists(resolved)) ? 0 : -1;
}

} // namespace

int ResolvePlainPath(const char* path, char* resolved, std::size_t capacity) {
    if (path == nullptr || resolved == nullptr || capacity == 0 || path[0] == '\0') return -1;
    if (Exists(path)) return CopyStringBounded(resolved, capacity, path) < 0 ? -1 : 0;
    return ResolvePlainPathCaseless(path, resolved, capacity);
}

int ResolvePlainPathCaseless(const char* path, char* resolved, std::size_t capacity) {
    if (path == nullptr || resolved == nullptr || capacity == 0 || path[0] == '\0') return -1;
    // The common miss: the folder is spelled right and only the last name may differ in case (or be
    // absent). One status call on the folder and its kept listing answer it.
    const std::size_t length = std::strlen(path);
    std::size_t slash = length;
    while (slash > 0 && path[slash - 1] != '/') --slash;
    const char* last = path + slash;
    const std::size_t lastLength = length - slash;
    const bool plainLast = lastLength > 0 && std::strchr(last, '\\') == nullptr &&
                           !(lastLength == 1 && last[0] == '.') &&
                           !(lastLength == 2 && last[0] == '.' && last[1] == '.');
    if (plainLast && slash > 0 && slash < capacity && std::memchr(path, '\\', slash) == nullptr) {
        char folder[4096];
        if (slash >= sizeof(folder)) return -1;
        std::memcpy(folder, path, slash);
        folder[slash > 1 ? slash - 1 : 1] = '\0'; // "/x" keeps its root
        struct stat info;
        if (::stat(folder, &info) == 0 && S_ISDIR(info.st_mode)) {
            char name[256];
            if (lastLength >= sizeof(name) ||
                MatchInListing(folder, info, last, lastLength, name, sizeof(name)) != Listed::kFound)
                return -1;
            std::size_t used = 0;
            resolved[0] = '\0';
            if (!Append(resolved, capacity, &used, path, slash) ||
                !Append(resolved, capacity, &used, name, lastLength))
                return -1;
            return 0;
        }
    } else if (plainLast && slash == 0 && std::strchr(path, '\\') == nullptr) {
        // A bare name: the current folder's listing.
        struct stat info;
        char name[256];
        if (lastLength >= sizeof(name) || ::stat(".", &info) != 0) return -1;
        if (MatchInListing("", info, last, lastLength, name, sizeof(name)) != Listed::kFound) return -1;
        return CopyStringBounded(resolved, capacity, name) < 0 ? -1 : 0;
    }
    return ResolveByComponents(path, resolved, capacity);
}

int PlainFolderMayHold(const char* folder, const char* name, std::size_t length) {
    if (folder == nullptr || name == nullptr || length == 0) return 1;
    char found[256];
    if (length >= sizeof(found)) return 1;
    struct stat info;
    if (::stat(folder[0] != '\0' ? folder : ".", &info) != 0) return 1; // let the open find out
    if (!S_ISDIR(info.st_mode)) return 0;
    // A folder that cannot be read may hold anything; the open finds out.
    return MatchInListing(folder, info, name, length, found, sizeof(found)) == Listed::kAbsent ? 0 : 1;
}

long PlainFolderListingCount() {
    return g_listingReads.load();
}

void SetPlainFolderClock(std::int64_t nanoseconds) {
    g_clockForTests.store(nanoseconds);
}
