// pack-archive FOLDER ARCHIVE [--version N] [--no-compress] [--update]
// Turns a data folder into its archive file, enciphered with the project's archive key setting, so the
// game reads the folder's files from the archive beside it. With --update the archive is made only when it
// is missing or older than the folder, anything in it, or pack-archive itself. File and folder names are
// taken as UTF-8 and stored in code page 932, as the game names them.
#include "platform/archive/archive_key_setting.h"
#include "tools/archive_writer/archive_writer.h"
#include "tools/output_policy/output_policy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage(const char* message) {
    if (message != nullptr) std::fprintf(stderr, "pack-archive: %s\n", message);
    std::fprintf(stderr, "usage: pack-archive FOLDER ARCHIVE [--version N] [--no-compress] [--update]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string archive;
    bool update = false;
    ArchiveWriterOptions options;
    options.keyString = kDataArchiveKeyString;
    options.codePage = 932;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--no-compress") == 0) {
            options.compress = false;
        } else if (std::strcmp(arg, "--update") == 0) {
            update = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            if (i + 1 >= argc) return Usage("--version needs a number from 0 to 5");
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value < 0 || value > 5)
                return Usage("--version needs a number from 0 to 5");
            options.version = static_cast<int>(value);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return Usage((std::string("unknown option ") + arg).c_str());
        } else if (folder.empty()) {
            folder = arg;
        } else if (archive.empty()) {
            archive = arg;
        } else {
            return Usage("too many arguments");
        }
    }
    if (folder.empty() || archive.empty()) return Usage("a FOLDER and an ARCHIVE are needed");

    std::string error;
    if (update) {
        OutputPolicy policy = OutputPolicy::OnlyStale();
        if (!policy.AddRunningProgram(&error) || !policy.AddFolderTree(folder, &error)) {
            std::fprintf(stderr, "pack-archive: %s\n", error.c_str());
            return 1;
        }
        if (!policy.NeedsWriting(archive)) return 0;
    }
    ArchiveWriterNode root;
    if (!LoadFolderTree(folder, &root, &error) || !ConvertNamesFromUtf8(&root, options, &error)) {
        std::fprintf(stderr, "pack-archive: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    ArchiveWriterLayout layout;
    if (!BuildArchiveImage(root, options, &bytes, &error, &layout)) {
        std::fprintf(stderr, "pack-archive: %s\n", error.c_str());
        return 1;
    }
    if (!WriteBytesToFile(archive, bytes, &error)) {
        std::fprintf(stderr, "pack-archive: %s\n", error.c_str());
        return 1;
    }
    std::uint64_t original = 0;
    for (const ArchiveWriterFilePlacement& file : layout.files) original += file.dataSize;
    std::printf("pack-archive: %s: %zu files, %llu bytes in, %zu bytes archive (version %d)\n",
                archive.c_str(), layout.files.size(), static_cast<unsigned long long>(original), bytes.size(),
                options.version);
    return 0;
}
