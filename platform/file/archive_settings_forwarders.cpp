// The kit's public archive settings; the archive reader stores them and reads them when it next needs them.
#include "platform/archive/archive_settings.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/file/kit_stream_routing.h"

// The switch takes the change, before kit start-up as after it: the default set follows at once.
int SetArchivesEnabled(int use) {
    return ChangeArchivesOff(use == 0 ? 1 : 0);
}

int SetArchiveFileExtension(const char* ext) {
    return SetArchiveExtension(ext);
}

int SetArchiveKey(const char* key) {
    return SetArchiveKeyString(key);
}
