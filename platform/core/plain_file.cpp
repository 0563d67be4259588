// The kit's plain files over POSIX descriptors. Reads take whole elements only, as the archive reader
// and the loaders rely on; positions are kept here so that seeking past the end is allowed.
#include "platform/core/kit_plain_file.h"

#include "platform/core/plain_path.h"
#include "platform/core/kit_core.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <climits>

struct PlainFile {
    int descriptor;
    std::uint64_t size;
    std::int64_t position;
    int atEnd;
};

namespace {

std::atomic<int> g_openCount{0};

// Opens an existing regular file for reading; -1 with errno set otherwise. The open must not wait: a
// FIFO where a data file is expected would hold it until something writes to the other end, and a
// device may never answer. So it opens without blocking, and only a regular file is kept and made to
// block again for its reads.
int OpenRegularFile(const char* path, struct stat* info) {
    int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0 && errno == EWOULDBLOCK) {
        // A regular file under another program's lease: that program gets the usual time to let go.
        struct stat kind;
        if (::stat(path, &kind) == 0 && S_ISREG(kind.st_mode))
            descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
        else
            errno = EWOULDBLOCK;
    }
    if (descriptor < 0) return -1;
    int refused = 0;
    if (::fstat(descriptor, info) != 0)
        refused = errno;
    else if (!S_ISREG(info->st_mode))
        refused = S_ISDIR(info->st_mode) ? EISDIR : EINVAL;
    else if (::fcntl(descriptor, F_SETFL, 0) != 0)
        refused = errno;
    if (refused != 0) {
        ::close(descriptor);
        errno = refused;
        return -1;
    }
    return descriptor;
}

} // namespace

std::FILE* OpenRegularFileForReading(const char* path) {
    if (path == nullptr) return nullptr;
    struct stat info;
    const int descriptor = OpenRegularFile(path, &info);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) ::close(descriptor);
    return file;
}

int PlainFileOpenCount() {
    return g_openCount.load();
}

PlainFile* PlainFileOpenSpelled(const char* path, char* spelling, std::size_t spellingCapacity) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    // The path as written first: one system call for the common case. Only a name that is not there
    // costs a look for it in another letter case.
    const char* opened = path;
    char resolved[PATH_MAX];
    struct stat info;
    int descriptor = OpenRegularFile(path, &info);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR) return nullptr; // EMFILE and ENFILE reach the caller
        if (ResolvePlainPathCaseless(path, resolved, sizeof(resolved)) != 0) {
            if (errno != EMFILE && errno != ENFILE) errno = ENOENT;
            return nullptr;
        }
        descriptor = OpenRegularFile(resolved, &info);
        if (descriptor < 0) return nullptr;
        opened = resolved;
    }
    if (spelling != nullptr && CopyStringBounded(spelling, spellingCapacity, opened) < 0) {
        ::close(descriptor);
        errno = ENAMETOOLONG;
        return nullptr;
    }
    PlainFile* file =
        new (std::nothrow) PlainFile{descriptor, static_cast<std::uint64_t>(info.st_size), 0, 0};
    if (file == nullptr) {
        ::close(descriptor);
        errno = ENOMEM;
        return nullptr;
    }
    ++g_openCount;
    return file;
}

PlainFile* PlainFileOpenListed(const char* path, char* spelling, std::size_t spellingCapacity) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    char resolved[PATH_MAX];
    errno = 0;
    if (ResolvePlainPathCaseless(path, resolved, sizeof(resolved)) != 0) {
        if (errno != EMFILE && errno != ENFILE) errno = ENOENT;
        return nullptr;
    }
    return PlainFileOpenSpelled(resolved, spelling, spellingCapacity);
}

PlainFile* PlainFileOpen(const char* path, int /*cacheFlag*/, int /*unused*/, int /*asyncFlag*/) {
    return PlainFileOpenSpelled(path, nullptr, 0);
}

int PlainFileClose(PlainFile* file) {
    if (file == nullptr) return -1;
    const int result = ::close(file->descriptor) == 0 ? 0 : -1;
    delete file;
    --g_openCount;
    return result;
}

std::int64_t PlainFileTell(PlainFile* file) {
    return file == nullptr ? -1 : file->position;
}

int PlainFileSeek(PlainFile* file, std::int64_t offset, int origin) {
    if (file == nullptr) return -1;
    std::int64_t base = 0;
    switch (origin) {
    case kSeekFromStart:
        base = 0;
        break;
    case kSeekFromCurrent:
        base = file->position;
        break;
    case kSeekFromEnd:
        base = static_cast<std::int64_t>(file->size);
        break;
    default:
        offset = 0;
        break;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
    file->position = base + offset;
    file->atEnd = 0;
    return 0;
}

std::size_t PlainFileRead(void* buffer, std::size_t elementSize, std::size_t count, PlainFile* file) {
    if (file == nullptr || elementSize == 0 || count == 0) return 0;
    const std::uint64_t position = static_cast<std::uint64_t>(file->position);
    const std::uint64_t remaining = position < file->size ? file->size - position : 0;
    std::uint64_t whole = remaining / elementSize;
    if (whole > count) whole = count;
    if (whole == 0) {
        file->atEnd = 1;
        return 0;
    }
    const std::size_t wanted = static_cast<std::size_t>(whole * elementSize);
    std::size_t done = 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (done < wanted) {
        const ssize_t got =
            ::pread(file->descriptor, out + done, wanted - done, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    // The file shrank or failed under us: report only the whole elements that really arrived.
    const std::size_t elements = done / elementSize;
    file->position += static_cast<std::int64_t>(elements * elementSize);
    if (elements == 0) file->atEnd = 1;
    return elements;
}

int PlainFileEof(PlainFile* file) {
    return (file == nullptr || file->atEnd) ? -1 : 0;
}

int PlainFileIsIdle(PlainFile* /*file*/) {
    return 1;
}
