// Data files that cannot be loaded: each is named once, with why, through the real loaders, and the game
// goes on without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/kit_names.h"
#include "game/map_file.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_archives.h"

namespace {

namespace fs = std::filesystem;
using namespace test_archives;

// Runs each case of data that cannot be used against a freshly started headless kit inside its own
// scratch folder: it writes damaged archives, wrong file formats or a broken font, or writes
// nothing, and then calls a real loader twice. The first load must give the expected handle and
// exactly one stderr line starting with the expected text, and that same line must reach the kit's
// log. The second load must write nothing to stderr, which proves each failure is reported only
// once. The dummy SDL drivers and archive settings are set once before the loop. After each case
// the kit is ended, the names are handed over again and the music state is reset, so no case sees
// another's state.
std::vector<std::uint8_t> Bmp() {
    // The 4 x 4 picture is copied into the byte type that File and the folder's Write accept.
    const std::vector<unsigned char> bmp = MakeBmp24(4, 4, [](int, int) { return 0x336699u; });
    return {bmp.begin(), bmp.end()};
}

// A real archive cut short: its header is there, its tables are not.
void WriteDamagedArchive(const std::string& path) {
    WriteArchive(path, {File("KSPN_Title.bmp", Bmp())});
    // Truncating to 40 bytes drops everything after the header, so the loader refuses the archive
    // as damaged instead of finding its member.
    fs::resize_file(path, 40);
}

// A real archive whose one member, stored compressed, no longer decodes: its block's header is changed.
void WriteArchiveWithDamagedMember(const std::string& path) {
    // A 64 x 64 picture of one colour; the assertions below require the writer to have stored it
    // compressed, since only a compressed block can fail to decode.
    const std::vector<unsigned char> bmp = MakeBmp24(64, 64, [](int, int) { return 0x336699u; });
    const ArchiveWriterLayout layout =
        WriteArchive(path, {File("KSPN_Title.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.end()))});
    ASSERT_EQ(layout.files.size(), 1u);
    ASSERT_TRUE(layout.files[0].compressed);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // The member's bytes sit at the data start plus its own address; its first byte is read there.
    file.seekg(layout.dataStart + layout.files[0].dataAddress);
    const char first = static_cast<char>(file.get());
    // The read moved the position, so the write seeks back to the same byte; the XOR makes the
    // written byte always differ from the one read.
    file.seekp(layout.dataStart + layout.files[0].dataAddress);
    file.put(static_cast<char>(first ^ 0x5A));
    ASSERT_TRUE(file.good());
}

// The path goes through Data01, so a Data01.dat archive is consulted before a Data01 folder, as
// the damaged-archive cases rely on.
int LoadTitleSheet() {
    return LoadImageFile("Data01/KSPN_Title.bmp", 0);
}

int LoadShotSound() {
    return LoadSoundToHandle("Data02/Shot01.wav", 3, -1);
}

// Music as the game loads it: anew at every change of track.
int PlayFirstTrack() {
    // With the track at 0, asking for track 1 is always a change, so the file is loaded and can
    // fail.
    gMusic.track = 0;
    PlayMusicTrack(1);
    return gMusic.handle;
}

int LoadSecondMap() {
    // The map loader returns no handle, so 0 is returned and the kNoResult case never checks it.
    LoadMapFile(2);
    return 0;
}

// Relative to the scratch folder; the case gives the kit the full path from File, so the expected
// line is matched only up to the path's leading slash.
const char kFontFile[] = "fonts/broken.ttf";

int DrawWithBrokenFont() {
    return DrawTextAt(0, 0, "A", MakeColor(255, 255, 255), 0);
}

// What the load gives: a handle all the same, the kit's failure, or nothing to look at (a map).
enum Result { kServed, kFailed, kNoResult };

// One failing-data scenario: arrange runs after the kit has started and before the first load, and
// load is called twice.
struct Case {
    const char* name;
    std::function<void(const ScratchFolder&)> arrange;
    int (*load)();
    Result result;
    const char* line;       // the one line on stderr, from its start
    const char* stdoutLine; // printed at every load; none: nothing
};

TEST(MissingData, EachFileThatCannotServeIsNamedOnceWithWhy) {
    const Case cases[] = {
        {"image missing", [](const ScratchFolder&) {}, LoadTitleSheet, kFailed,
         "quillmarch: cannot load the image Data01/KSPN_Title.bmp: not found\n", nullptr},
        {"image under a damaged archive with no folder",
         [](const ScratchFolder& f) { WriteDamagedArchive(f.File("Data01.dat")); }, LoadTitleSheet, kFailed,
         "quillmarch: cannot load the image Data01/KSPN_Title.bmp: archive Data01.dat refused as damaged and "
         "no folder Data01 behind it\n",
         nullptr},
        {"damaged archive with its folder behind it",
         [](const ScratchFolder& f) {
             WriteDamagedArchive(f.File("Data01.dat"));
             // The folder copy is what gets served; the damaged archive is still reported, on the
             // first load only.
             f.Write("Data01/KSPN_Title.bmp", Bmp());
         },
         LoadTitleSheet, kServed,
         "quillmarch: archive Data01.dat refused as damaged; reading the folder Data01 instead\n", nullptr},
        {"member that is no BMP",
         [](const ScratchFolder& f) {
             WriteArchive(f.File("Data01.dat"), {File("KSPN_Title.bmp", Bytes("no pixels in here"))});
         },
         LoadTitleSheet, kFailed,
         "quillmarch: cannot load the image Data01/KSPN_Title.bmp: not a valid BMP: no BMP signature\n",
         nullptr},
        {"member that does not decode",
         [](const ScratchFolder& f) {
             WriteArchiveWithDamagedMember(f.File("Data01.dat"));
             f.Write("Data01/KSPN_Title.bmp", Bmp()); // the archive decides: not read
         },
         LoadTitleSheet, kFailed,
         "quillmarch: cannot load the image Data01/KSPN_Title.bmp: damaged in the archive Data01.dat\n",
         nullptr},
        {"member its archive lacks",
         [](const ScratchFolder& f) {
             // The archive exists but has no Shot01.wav, and no Data02 folder is written, so the
             // load fails with the archive named.
             WriteArchive(f.File("Data02.dat"), {File("Other.wav", MakeWav16(8000, 80))});
         },
         LoadShotSound, kFailed,
         "quillmarch: cannot load the sound Data02/Shot01.wav: not in the archive Data02.dat\n", nullptr},
        {"sound effect missing", [](const ScratchFolder&) {}, LoadShotSound, kFailed,
         "quillmarch: cannot load the sound Data02/Shot01.wav: not found\n", nullptr},
        {"sound effect that is no WAV", [](const ScratchFolder& f) { f.Write("Data02/Shot01.wav", Bmp()); },
         LoadShotSound, kFailed,
         "quillmarch: cannot load the sound Data02/Shot01.wav: not a valid WAV: no RIFF WAVE header\n",
         nullptr},
        {"music track missing", [](const ScratchFolder&) {}, PlayFirstTrack, kFailed,
         "quillmarch: cannot load the sound Data03/Zephlor.wav: not found\n", nullptr},
        {"map missing", [](const ScratchFolder&) { fs::create_directory("Map"); }, LoadSecondMap, kNoResult,
         "quillmarch: map Map/MapData_002.dat not found; written with default content\n", nullptr},
        {"map neither there nor creatable", [](const ScratchFolder&) {}, LoadSecondMap, kNoResult,
         "quillmarch: map Map/MapData_002.dat not found and cannot be created: No such file or directory\n",
         "ファイルオープンエラー\n"},
        {"font file that is no font",
         [](const ScratchFolder& f) {
             f.Write(kFontFile, Bytes("no glyphs in here"));
             // Static, so the pointer stored in files stays valid after this lambda returns.
             static std::string file;
             file = f.File(kFontFile);
             static const char* files[1];
             files[0] = file.c_str();
             const KitFontFace faces[] = {{kGothicFaceName, files, 1}};
             SetKitFontFaces(faces, 1);
             SetDefaultFontFace(kGothicFaceName, -1);
         },
         DrawWithBrokenFont, kFailed, "quillmarch: cannot load the font /", nullptr},
    };
    // Dummy drivers must be set before StartKit so the kit starts with no real display or audio
    // device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KitTestUseHeadless(true);
    // The archive settings the game makes before it starts the kit.
    SetArchivesEnabled(1);
    SetArchiveFileExtension("dat");
    SetArchiveKey(ArchiveKeyString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case enters a fresh folder, so the relative Data, Map and fonts paths resolve
        // inside it and nothing written by one case is seen by the next.
        ScratchFolder folder(ScratchFolder::kEnter);
        HandGameNamesToKit();
        // A kit that cannot start makes every check below meaningless, so the case is recorded as
        // failed and skipped.
        if (StartKit() != 0) {
            ADD_FAILURE() << "the headless kit does not start";
            continue;
        }
        c.arrange(folder);
        // The first load must report the problem and the second must stay silent on stderr; stdout
        // is checked on both.
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE(load == 1 ? "first load" : "second load");
            // A new capture for each load, so the log check sees only this load's lines.
            LogCapture log;
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            const int handle = c.load();
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            if (c.result == kServed) {
                EXPECT_GT(handle, 0);
            } else if (c.result == kFailed) {
                EXPECT_EQ(handle, -1);
            }
            // Only the uncreatable map prints to stdout, and it does so at every load, not just
            // the first.
            EXPECT_EQ(out, c.stdoutLine != nullptr ? c.stdoutLine : "");
            if (load == 2) {
                EXPECT_EQ(err, "");
                continue;
            }
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            // rfind at position 0 returning 0 means err starts with the expected line.
            EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
            // The kit's log sees it too (beside the archive reader's own lines, which the game turns off).
            EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), err), log.lines.end()) << err;
        }
        EndKit();
        // The names are handed over again after EndKit, and the music state is reset, so the next
        // case's PlayFirstTrack starts from a default track and handle.
        HandGameNamesToKit();
        gMusic = MusicState{};
    }
}

} // namespace
