// Loaders read a data file whole through the stream table, never by path, so archives are never bypassed.
#include "platform/file/kit_file.h"

namespace {

// Larger than any image or sound the kit decodes; refusing keeps a corrupt size from exhausting memory.
constexpr std::int64_t kLargestLoadableFile = std::int64_t{256} * 1024 * 1024;

} // namespace

int KitReadWholeFile(const char* path, std::vector<unsigned char>* bytes, const char** why) {
    const char* failure = "not found";
    int result = -1;
    KitFileHandle file = 0;
    if (path != nullptr && bytes != nullptr) {
        file = KitFileOpen(path, 0, 1, 0);
        failure = KitFileOpenFailure();
    }
    if (file != 0) {
        failure = "cannot be read";
        if (KitFileSeek(file, 0, kSeekFromEnd) >= 0) {
            const std::int64_t size = KitFileTell(file);
            if (size == 0)
                failure = "empty";
            else if (size > kLargestLoadableFile)
                failure = "larger than 256 MiB";
            else if (size > 0 && KitFileSeek(file, 0, kSeekFromStart) >= 0) {
                bytes->resize(static_cast<std::size_t>(size));
                if (KitFileRead(bytes->data(), bytes->size(), 1, file) == 1) result = 0;
            }
        }
        KitFileClose(file);
    }
    if (result != 0 && bytes != nullptr) bytes->clear();
    if (why != nullptr) *why = result == 0 ? "" : failure;
    return result;
}
