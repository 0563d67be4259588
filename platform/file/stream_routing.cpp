#include "platform/file/kit_stream_routing.h"

#include "archive/archive_settings.h"
#include "archive/directory_search.h"
#include "archive/stream_operations.h"

const StreamFunctionTable kArchiveStreamSet = {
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

void InstallDefaultSet() {
    SelectDefaultStreamSet(nullptr);
}

// The archive-aware set serves files from the start, even before the kit starts; kit start-up then
// installs the default set for the archives setting.
StreamFunctionTable g_installedSet = kArchiveStreamSet;

} // namespace

int StartStreamRouting() {
    // A change of the archives setting asks the switch, so the default set follows the setting.
    SetArchiveRoutingHooks(IsDefaultStreamSet, InstallDefaultSet);
    return 0;
}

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
