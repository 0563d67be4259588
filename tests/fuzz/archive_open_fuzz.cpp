// Archive opening and member lookup on arbitrary bytes, from a file and from memory. Whatever the
// input, an open either fails or yields tables whose every lookup stays inside them, members decode
// within their buffers, and an image held in memory comes back unchanged when it closes.
// Long runs: clang++ -std=c++17 -O1 -g -I. -fsanitize=fuzzer,address,undefined
//   tests/fuzz/archive_open_fuzz.cpp platform/archive/*.cpp platform/core/*.cpp -o archive_open_fuzz
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_lz.h"
#include "platform/archive/internal/archive_memory.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_open.h"

namespace {

const char* const kPaths[] = {"A",    "a/b", "A\\B\\", "/X", "DATA/SUB/DEEP.BIN",    "SHOT01.WAV",
                              "A//B", "..",  ".",      "\\", "\x95\x5C\x8E\xA6.TXT", "A/B/C/D/E"};

const char* ScratchPath() {
    static char path[64] = {};
    if (path[0] == '\0') {
        std::snprintf(path, sizeof(path), "/tmp/qm_archive_fuzz_%d.dat", static_cast<int>(::getpid()));
    }
    return path;
}

// A lookup path taken from the input's tail, so that the fuzzer can name what it builds.
void TailPath(const std::uint8_t* data, std::size_t size, char* out, std::size_t capacity) {
    std::size_t n = size < 24 ? size : 24;
    if (n >= capacity) n = capacity - 1;
    std::memcpy(out, data + size - n, n);
    out[n] = '\0';
}

void Exercise(ArchiveContext* context, const char* tail) {
    for (const char* path : kPaths) {
        FindFileEntry(context, path);
        std::uint8_t* before = context->currentDirectory;
        ChangeArchiveDirectory(context, path, 1, nullptr);
        ChangeArchiveDirectory(context, path, 0, nullptr);
        FindFileEntry(context, "B");
        context->currentDirectory = before;
    }
    FindFileEntry(context, tail);
    ChangeArchiveDirectory(context, tail, 0, nullptr);
    context->currentDirectory = context->directoryTable;
}

// In memory, every member's stored bytes are in the image: decode the compressed ones.
void DecodeMembers(ArchiveContext* context) {
    const ArchiveDirectoryRecord root = LoadArchiveDirectoryRecord(context->directoryTable);
    for (std::uint32_t i = 0; i < root.entryCount; ++i) {
        const ArchiveFileEntry entry = LoadArchiveFileEntry(
            ArchiveDirectoryEntry(context, context->directoryTable, i), context->version);
        if ((entry.attributes & kArchiveDirectoryAttribute) || entry.compressedSize == kArchiveStoredPlain)
            continue;
        if (entry.dataSize > (1u << 20)) continue;
        std::vector<std::uint8_t> out(entry.dataSize);
        DecodeArchiveLzBounded(context->image + context->dataStart + entry.dataAddress, entry.compressedSize,
                               out.data(), out.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char tail[32];
    TailPath(data, size, tail, sizeof(tail));

    std::vector<std::uint8_t> image(data, data + size);
    ArchiveContext context;
    ClearArchiveContext(&context);
    if (OpenArchiveFromMemory(&context, image.data(), image.size(), nullptr) == 0) {
        Exercise(&context, tail);
        DecodeMembers(&context);
        CloseAndClearArchive(&context);
    } else {
        CloseAndClearArchive(&context);
    }
    if (size != 0 && std::memcmp(image.data(), data, size) != 0) std::abort(); // the image must come back

    if (FILE* file = std::fopen(ScratchPath(), "wb")) {
        if (size != 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
        if (OpenArchiveStreaming(&context, ScratchPath(), nullptr) == 0) Exercise(&context, tail);
        CloseAndClearArchive(&context);
        std::remove(ScratchPath());
    }
    return 0;
}
