// A data file that cannot be loaded is named once: the game asks for it again (music at every change of
// track, a sheet loaded twice), and the player needs to read why only once.
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/core/kit_core.h"
#include "platform/media/media_internal.h"

void MediaNoticeLoadFailure(const char* kind, const char* name, bool cp932Name, const char* why) {
    if (kind == nullptr || name == nullptr) return;
    std::string shown = name;
    if (cp932Name) {
        char utf8[3 * 4096]; // a double-byte character becomes at most three bytes
        ConvertCp932ToUtf8(name, utf8, sizeof utf8);
        shown = utf8;
    }
    // A file is known by where it is: the same relative name in another folder is another file.
    std::string key = std::string(kind) + " ";
    char folder[PATH_MAX];
    if (name[0] != '/' && ::getcwd(folder, sizeof folder) != nullptr) key += std::string(folder) + "/";
    key += name;
    const std::string text = std::string("cannot load the ") + kind + " " + shown + ": " +
                             (why != nullptr ? why : "unknown reason");
    WriteKitNoticeOnce(key.c_str(), text.c_str());
}
