// The stream operations over a damaged archive: whatever the archive file holds, opening, reading,
// seeking and searching through the archive-aware set stay inside their buffers, and every file and
// search given back leaves nothing held. Relative paths are tried too, from the game's folder as the
// current directory: fixed ones ('.', '..', both separators, empty components, double-byte characters,
// paths that leave the archive's folder again) and one from the input, its last bytes after its last
// zero byte.
// Long runs: clang++ -std=c++17 -O1 -g -I. -fsanitize=fuzzer,address,undefined
//   tests/fuzz/stream_operations_fuzz.cpp platform/archive/*.cpp platform/core/*.cpp
//   -o stream_operations_fuzz
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/archive/archive_settings.h"
#include "platform/archive/internal/archive_table.h"
#include "platform/archive/directory_search.h"
#include "platform/archive/stream_operations.h"

namespace {

const std::string& Folder() {
    static const std::string folder = "/tmp/qm_stream_fuzz_" + std::to_string(::getpid());
    return folder;
}

// Paths from the game's folder. F is covered by the archive when it opens; P and a.txt are plain; the
// UTF-8 folder テスト holds the same archive, and its last byte would lead a double-byte character by
// code page 932. ソ and 表 end in 0x5C, Ｂ in 'a'.
const char* const kRelativePaths[] = {
    // Nothing named below the folder the path starts from.
    "", ".", "./", ".\\", "..", "../", "x/../", "F/../", "F\\..\\", "F/..", "F/.",
    // Dots and separators of both kinds inside and around the archive's folder, and plain files.
    "F/./A", "./F/../F/A", "F//A", "F\\\\A", "F/A/../../F/A", "a.txt", "P/a.txt", "P\\A.TXT", "F/b.txt",
    // Double-byte characters inside the archive, and a UTF-8 folder in front of it.
    "F/\x83\x5c", "F/\x83\x5c.bmp", "F/\x83\x5c/A", "F\\\x95\x5c\\..\\A", "F/\x83\x5c../A",
    "F/\x83\x5c../../A", "F/\x83\x5c../../../A", "F/x/../../A", "F/\x82\x61.wav", "F/\x95\x5c/\x83\x63.txt",
    "F/\x83", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88/F/A",
    // Out of the archive's folder again, to plain files, back into it, and above the game's folder.
    "F/x/../../a.txt", "F/x/../../P/a.txt", "F/x/../../F/A", "F\\\x83\x5c\\..\\..\\a.txt",
    "F/\x83\x5c/../../a.txt", "F/x/../../../G/F/A", "F/x/../../../../a.txt"};

// Fills a large stretch of the stack with non-zero bytes, so that a buffer read past what was written
// into it holds no lucky terminator and the read runs into the sanitizers.
[[gnu::noinline]] void FillStackWithJunk() {
    unsigned char junk[64 * 1024];
    std::memset(junk, 0xA5, sizeof junk);
    asm volatile("" : : "r"(junk) : "memory"); // the fill must happen although nothing reads it
}

// The input's last bytes after its last zero byte, at most 32 of them.
std::string TailPath(const std::uint8_t* data, std::size_t size) {
    std::size_t start = size < 32 ? 0 : size - 32;
    for (std::size_t i = start; i < size; ++i) {
        if (data[i] == 0) start = i + 1;
    }
    return std::string(reinterpret_cast<const char*>(data) + start, size - start);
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

// Opens a relative path and searches for it, as a pattern and as a folder. The reads themselves are
// covered above; here the path is what counts.
void TryRelative(const std::string& path) {
    FillStackWithJunk();
    const std::uintptr_t handle = StreamOpen(path.c_str(), 0, 1, 0);
    if (handle != 0) {
        std::uint8_t bytes[16];
        StreamRead(bytes, 1, sizeof bytes, handle);
        if (StreamClose(handle) != 0) std::abort();
    }
    for (const std::string& pattern : {path, path + "/*"}) {
        FillStackWithJunk();
        const std::intptr_t search = StreamFindFirst(pattern.c_str(), nullptr);
        if (search == -1) continue;
        for (int i = 0; i < 256 && StreamFindNext(search, nullptr) == 0; ++i) {
        }
        StreamFindClose(search);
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
    namespace fs = std::filesystem;
    static const fs::path home = fs::current_path();
    // The game's folder sits one below the scratch folder, so that ".." lists nothing beyond it.
    const std::string game = Folder() + "/G";
    const std::string utf8Folder = game + "/\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88";
    std::error_code ec;
    fs::create_directories(utf8Folder, ec);
    SetArchiveExtension("dat");
    SetArchiveKeyString(nullptr);
    const std::string archive = game + "/F.dat";
    for (const std::string& name : {archive, utf8Folder + "/F.dat"}) {
        if (FILE* file = std::fopen(name.c_str(), "wb")) {
            if (size != 0) std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
    }
    for (const char* name : {"a.txt", "P/a.txt", "F/b.txt"}) {
        fs::create_directories((fs::path(game) / name).parent_path(), ec);
        if (FILE* file = std::fopen((game + "/" + name).c_str(), "wb")) {
            std::fputs("plain", file);
            std::fclose(file);
        }
    }
    const std::string covered = game + "/F";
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
    fs::current_path(game, ec);
    if (!ec) {
        for (const char* path : kRelativePaths) TryRelative(path);
        const std::string tail = TailPath(data, size);
        for (const char* front : {"", "F/", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88/F/", "F/x/../../"})
            TryRelative(front + tail);
        fs::current_path(home, ec);
    }
    if (CountOpenStreams() != 0) std::abort();
    // Nothing may still hold the archive: the next input is a new file under the same name.
    CollectUnusedArchives();
    if (CountOpenArchives() != 0) std::abort();
    fs::remove_all(Folder(), ec);
    return 0;
}
