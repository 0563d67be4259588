// The kit's log file. The game turns it off; the kit's diagnostics and the archive reader's messages
// go here when it is on.
#include "platform/core/kit_core.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

// g_logMutex guards every global below. The observer call and the file write happen under it, so
// texts from different threads are not interleaved.
std::mutex g_logMutex;
int g_logEnabled = 0;
char g_logPath[1024] = "Log.txt";
char g_programName[64] = "";
KitLogObserver g_observer = nullptr;
void* g_observerUser = nullptr;
// Keys WriteKitNoticeOnce has used. The set only grows until ForgetKitNoticeKeys empties it.
std::set<std::string> g_namedKeys;

} // namespace

int WriteKitLog(const char* text) {
    if (text == nullptr) return 0;
    std::lock_guard<std::mutex> guard(g_logMutex);
    // The observer runs before the enabled check, so it sees every text. It runs with g_logMutex
    // held, which is not recursive, so an observer must not call back into these log functions.
    if (g_observer != nullptr) g_observer(text, g_observerUser);
    if (!g_logEnabled) return 0;
    // The file is opened in append mode and closed again for every text. A failure to open, write
    // or close gives -1.
    std::FILE* file = std::fopen(g_logPath, "ab");
    if (file == nullptr) return -1;
    const std::size_t length = std::strlen(text);
    const bool written = std::fwrite(text, 1, length, file) == length;
    return (std::fclose(file) == 0 && written) ? 0 : -1;
}

void SetKitLogEnabled(int enabled) {
    std::lock_guard<std::mutex> guard(g_logMutex);
    g_logEnabled = enabled != 0 ? 1 : 0;
}

int GetKitLogEnabled() {
    std::lock_guard<std::mutex> guard(g_logMutex);
    return g_logEnabled;
}

void SetKitLogFilePath(const char* path) {
    std::lock_guard<std::mutex> guard(g_logMutex);
    // A null or empty path restores "Log.txt". A path longer than 1023 bytes is cut.
    CopyStringBounded(g_logPath, sizeof(g_logPath), path != nullptr && path[0] != '\0' ? path : "Log.txt");
}

void SetKitLogObserver(KitLogObserver observer, void* user) {
    std::lock_guard<std::mutex> guard(g_logMutex);
    g_observer = observer;
    g_observerUser = user;
}

void SetKitProgramName(const char* name) {
    std::lock_guard<std::mutex> guard(g_logMutex);
    CopyStringBounded(g_programName, sizeof(g_programName), name != nullptr ? name : "");
}

int WriteKitNotice(const char* text) {
    if (text == nullptr) return 0;
    std::string line;
    {
        std::lock_guard<std::mutex> guard(g_logMutex);
        // Only the program name is read under the lock. The line is assembled after the guard is
        // released, because WriteKitLog takes the same mutex.
        if (g_programName[0] != '\0') line = std::string(g_programName) + ": ";
    }
    line += text;
    line += '\n';
    // The game turns the log file off, so the player reads these on stderr.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // The log write still depends on the enabled flag, while stderr above got the line regardless.
    WriteKitLog(line.c_str());
    return 0;
}

int WriteKitNoticeOnce(const char* key, const char* text) {
    if (key == nullptr || text == nullptr) return 0;
    {
        std::lock_guard<std::mutex> guard(g_logMutex);
        // The check and the recording happen in one insert under the lock, so two threads with the
        // same key produce a single notice.
        if (!g_namedKeys.insert(key).second) return 0;
    }
    WriteKitNotice(text);
    return 1;
}

void ForgetKitNoticeKeys() {
    std::lock_guard<std::mutex> guard(g_logMutex);
    g_namedKeys.clear();
}
