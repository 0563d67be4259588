// The stream operations over a damaged archive: whatever the archive file holds, opening, reading,
// seeking and searching through the archive-aware set stay inside their buffers, and every file and
// search given back leaves nothing held.
// Long runs: clang++ -std=c++17 -O1 -g -I. -fsanitize=fuzzer,address,undefined
//   tests/fuzz/stream_operations_fuzz.cpp archive/*.cpp platform/core/*.cpp -o stream_operations_fuzz
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "archive/archive_settings.h"
#include "archive/internal/archive_table.h"
#include "archive/directory_search.h"
#include "archive/stream_operations.h"

namespace {

const std::string& Folder() {
    static const std::string folder = "/tmp/qm_stream_fuzz_" + std::to_string(::getpid());
    return folder;
}

// Reads the whole member in pieces of several sizes, with seeks between them.
void ReadAround(std::uintptr_t handle) {
    static std::uint8_t buffer[1 << 16];
    const std::size_t pieces[] = {1, 3, 4096, sizeof buffer};
    for (std::size_t piece : pieces) {
        StreamSeek(handle, 0, 0);
        for (int i = 0; i < 64 && StreamRead(buffer, 1, piece, handle) != 0; ++i) {
        }
        StreamEof(handle);
    }
    StreamSeek(handle, -7, 2);
    StreamRead(buffer, 4, 3, handle);
    StreamSeek(handle, INT64_MIN, 1);
    StreamSeek(handle, INT64_MAX, 1);
    StreamRead(buffer, 2, static_cast<std::size_t>(-1) / 2 + 1, handle);
    StreamTell(handle);
    StreamIsIdle(handle);
}

// Each file twice: read at once, and in deferred mode, where every read leaves its deciphering (and an
// open its decoding) to the next call.
void OpenAndRead(const std::string& path) {
    for (int deferred : {0, 1}) {
        const std::uintptr_t handle = StreamOpen(path.c_str(), 0, 1, deferred);
        if (handle == 0) return;
        ReadAround(handle);
        if (StreamClose(handle) != 0) std::abort();
    }
}

// Opens every file a search of the folder reports, one level of subfolders included.
void OpenEverythingListed(const std::string& folder, int depth) {
    KitFindData found;
    const std::intptr_t search = StreamFindFirst((folder + "/*").c_str(), &found);
    if (search == -1) return;
    int listed = 0;
    do {
        if (std::strlen(found.name) >= sizeof found.name) std::abort();
        if (std::strcmp(found.name, ".") == 0 || std::strcmp(found.name, "..") == 0) continue;
        const std::string path = folder + "/" + found.name;
        if (found.isDirectory) {
            if (depth > 0) OpenEverythingListed(path, depth - 1);
        } else {
            OpenAndRead(path);
        }
    } while (++listed < 256 && StreamFindNext(search, &found) == 0);
    StreamFindClose(search);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ::mkdir(Folder().c_str(), 0700);
    SetArchiveExtension("dat");
    SetArchiveKeyString(nullptr);
    const std::string archive = Folder() + "/F.dat";
    if (FILE* file = std::fopen(archive.c_str(), "wb")) {
        if (size != 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const std::string covered = Folder() + "/F";
    OpenEverythingListed(covered, 1);
    for (const char* name : {"A", "a/b", "SHOT01.WAV", "DATA/SUB/DEEP.BIN", "..", ".", "A//B", "X/../A"}) {
        OpenAndRead(covered + "/" + name);
    }
    for (const char* pattern : {"/*.*", "/SUB/?*", "/../*", "/*/*"}) {
        const std::intptr_t search = StreamFindFirst((covered + pattern).c_str(), nullptr);
        if (search != -1) {
            while (StreamFindNext(search, nullptr) == 0) {
            }
            StreamFindClose(search);
        }
    }
    if (CountOpenStreams() != 0) std::abort();
    // Nothing may still hold the archive: the next input is a new file under the same name.
    CollectUnusedArchives();
    if (CountOpenArchives() != 0) std::abort();
    std::remove(archive.c_str());
    ::rmdir(Folder().c_str());
    return 0;
}
