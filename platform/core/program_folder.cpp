// The program's own folder as the current directory: a program started from a launcher or from a shell
// elsewhere still finds the files that lie beside it.
#include "platform/core/kit_plain_file.h"

#include "platform/core/kit_core.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr const char* kStayingHere = "; the program's files are looked for in the folder it was started from";

} // namespace

int EnterProgramFolder(const char* executablePath) {
    char own[PATH_MAX];
    if (executablePath == nullptr) {
        const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof own - 1) {
            const std::string notice = std::string("cannot find the program's own folder: ") +
                                       (length < 0 ? std::strerror(errno) : "its path is too long") +
                                       kStayingHere;
            WriteKitNotice(notice.c_str());
            return -1;
        }
        own[length] = '\0';
        executablePath = own;
    }
    std::string folder = executablePath;
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        folder = ".";
    else
        folder.resize(slash == 0 ? 1 : slash);
    if (::chdir(folder.c_str()) == 0) return 0;
    const std::string notice =
        "cannot enter the program's folder " + folder + ": " + std::strerror(errno) + kStayingHere;
    WriteKitNotice(notice.c_str());
    return -1;
}
