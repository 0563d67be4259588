#include "platform/file/kit_stream_routing.h"

#include "platform/archive/archive_settings.h"
#include "platform/archive/directory_search.h"
#include "platform/archive/stream_operations.h"

constexpr StreamFunctionTable kArchiveStreamSet = {
    StreamOpen,
    StreamClose,
    StreamTell,
    StreamSeek,
    StreamRead,
    StreamEof,
    StreamIsIdle,
    StreamSetCurrentDirectory,
    StreamGetCurrentDirectory,
    StreamFindFirst,
    StreamFindNext,
    StreamFindClose,
};

namespace {

const StreamFunctionTable& DefaultSet() {
    return GetArchivesOff() ? kPlainStreamSet : kArchiveStreamSet;
}

// The archive-aware set serves files from process start, before the kit starts. Being copied from a
// constexpr set, the table is filled at compile time: no start-up code of another file can find it empty.
// A change of the archives setting and kit start-up install the default set for the setting.
StreamFunctionTable g_installedSet = kArchiveStreamSet;

} // namespace

const StreamFunctionTable& InstalledStreamSet() {
    return g_installedSet;
}

int SelectDefaultStreamSet(const StreamFunctionTable* table) {
    g_installedSet = table != nullptr ? *table : DefaultSet();
    return 0;
}

int IsDefaultStreamSet() {
    const StreamFunctionTable& d = DefaultSet();
    const StreamFunctionTable& t = g_installedSet;
    return (t.open == d.open && t.close == d.close && t.tell == d.tell && t.seek == d.seek &&
            t.read == d.read && t.eof == d.eof && t.isIdle == d.isIdle &&
            t.setCurrentDirectory == d.setCurrentDirectory &&
            t.getCurrentDirectory == d.getCurrentDirectory && t.findFirst == d.findFirst &&
            t.findNext == d.findNext && t.findClose == d.findClose)
               ? 1
               : 0;
}

int ChangeArchivesOff(int off) {
    const int value = off != 0 ? 1 : 0;
    if (value == GetArchivesOff()) return 0;
    const int wasDefault = IsDefaultStreamSet();
    SetArchivesOffFlag(value);
    if (wasDefault == 1) SelectDefaultStreamSet(nullptr);
    return 0;
}
