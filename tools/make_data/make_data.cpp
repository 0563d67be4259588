/*
 * Builds the output folder tree, then fills it with sheets, sounds, maps and a save file. Each
 * step reports failure through error and ends the run.
 */
#include "tools/make_data/make_data.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "game/sound_files.h"
#include "tools/make_data/map_writer.h"
#include "tools/make_data/save_writer.h"
#include "tools/make_data/sheet_set.h"
#include "tools/make_data/sound_synth.h"
#include "tools/make_data/wav_writer.h"

namespace {

bool MakeFolder(const std::string& path, std::string* error) {
    // An existing path counts only if stat shows it is a folder, so a plain file with that name
    // fails.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    }
    if (error) *error = "cannot create folder " + path + ": " + std::strerror(errno);
    return false;
}

bool WriteSounds(const std::string& dir, const OutputPolicy& policy, std::string* error) {
    for (const SoundFile& effect : kSoundEffectFiles) {
        const std::string path = dir + "/" + effect.path;
        // A file the policy skips is never synthesised; the first failed write stops the loop.
        if (policy.NeedsWriting(path) && !WriteWavFile(SynthesiseEffect(effect.id), path, error))
            return false;
    }
    for (const SoundFile& music : kMusicFiles) {
        const std::string path = dir + "/" + music.path;
        if (policy.NeedsWriting(path) && !WriteWavFile(SynthesiseMusic(music.id), path, error)) return false;
    }
    return true;
}

} // namespace

bool MakeDataSet(const char* outDir, std::string* error, const OutputPolicy& policy) {
    if (outDir == nullptr || *outDir == '\0') {
        if (error) *error = "no output folder given";
        return false;
    }
    const std::string dir = outDir;
    // The empty suffix creates outDir itself before its subfolders.
    for (const char* sub : {"", "/Data01", "/Data02", "/Data03", "/Map"}) {
        if (!MakeFolder(dir + sub, error)) return false;
    }
    // && stops at the first failing writer. WriteSaveFile takes no policy, so it runs on every
    // call.
    return WriteSheetFiles(dir, policy, error) && WriteSounds(dir, policy, error) &&
           WriteMapFiles(dir, policy, error) && WriteSaveFile(dir, error);
}
