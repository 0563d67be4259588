// Stored settings of the archive reader; no file access happens here.
#include "platform/archive/archive_settings.h"

#include "platform/core/kit_core.h"

#include <cstring>

namespace {

// Only 0 or 1 is ever stored here.
int g_archivesOff = 0;
char g_extension[64] = {};
int g_extensionLength = 0;
int g_keySet = 0;
// Twelve key bytes plus the terminating zero.
char g_keyString[13] = {};

} // namespace

int SetArchiveExtension(const char* extension) {
    const std::size_t length = extension != nullptr ? std::strlen(extension) : 0;
    // A 64-byte extension is rejected like an empty one, because it would leave no room for the
    // zero.
    if (length == 0 || length >= sizeof(g_extension)) {
        g_extension[0] = '\0';
        g_extensionLength = 0;
        return 0;
    }
    // The copy includes the terminator.
    CopyBytes(g_extension, extension, length + 1);
    g_extensionLength = static_cast<int>(length);
    return 0;
}

int SetArchiveKeyString(const char* key) {
    if (key == nullptr) {
        g_keySet = 0;
        return 0;
    }
    g_keySet = 1;
    const std::size_t length = std::strlen(key);
    // A 20-byte key keeps only its first 12 bytes.
    const std::size_t kept = length > 12 ? 12 : length;
    CopyBytes(g_keyString, key, kept);
    g_keyString[kept] = '\0';
    return 0;
}

const char* GetArchiveExtension() {
    return g_extension;
}
int GetArchiveExtensionLength() {
    return g_extensionLength;
}
const char* GetEffectiveArchiveExtension() {
    return g_extensionLength == 0 ? "DXA" : g_extension;
}
int GetArchiveKeySet() {
    return g_keySet;
}
const char* GetArchiveKeyString() {
    return g_keyString;
}
const char* GetArchiveKeyForOpen() {
    return g_keySet == 1 ? g_keyString : nullptr;
}

int GetArchivesOff() {
    return g_archivesOff;
}

int SetArchivesOffFlag(int off) {
    g_archivesOff = off != 0 ? 1 : 0;
    return 0;
}
