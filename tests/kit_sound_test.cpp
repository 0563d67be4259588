// Sound handles: loading through the file layer, volume as attenuation, playing, stopping, releasing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/kit_draw.h"
#include "platform/file/kit_file.h"
#include "platform/file/kit_stream_routing.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_kit.h"
#include "tests/support/media_fixtures.h"

namespace {

// Each test starts the headless kit, writes one small 16-bit WAV into a scratch folder and empties
// the kit's sound log, so the log and handles a test sees come only from the calls that test
// makes.
class KitSound : public HeadlessKit {
  protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        path_ = folder_.Write("Data02/Shot01.wav", MakeWav16(22050, 2205));
        KitTestClearSoundLog();
    }
    // Every test loads the same way. A positive result is a handle and -1 is a failed load.
    int Load() { return LoadSoundToHandle(path_.c_str(), 3, -1); }
    ScratchFolder folder_;
    std::string path_;
};

// Volumes of 255 and above all give 0, meaning no attenuation. Volumes of 1, 0 and below all give
// the -10000 floor. Values in between fall off steeply; 200 already gives -527. Out-of-range
// volumes are clamped rather than refused, since every call here returns 0.
TEST_F(KitSound, VolumeBecomesAttenuationInHundredthsOfADecibel) {
    struct Case {
        int volume, hundredths;
    };
    const Case cases[] = {
        {200, -527}, {160, -1012}, {150, -1152}, {130, -1462}, {120, -1636}, {255, 0},
        {256, 0},    {1000, 0},    {3, -9647},   {1, -10000},  {0, -10000},  {-20, -10000},
    };
    const int sound = Load();
    ASSERT_GT(sound, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(SetSoundHandleVolume(c.volume, sound), 0);
        EXPECT_EQ(KitTestSoundAttenuation(sound), c.hundredths) << c.volume;
    }
}

// The log keeps every call, including a second delete of an already released handle and a failed
// load. The expected strings show the play type recorded as 1 for kPlayOnce and 3 for kPlayLoop. A
// failed load is recorded with -1 where a handle would be.
TEST_F(KitSound, EveryCallIsLoggedInOrder) {
    const int sound = Load();
    SetSoundHandleVolume(200, sound);
    PlaySoundHandle(sound, kPlayOnce, 1);
    StopSoundHandle(sound);
    PlaySoundHandle(sound, kPlayLoop, 1);
    DeleteHandle(sound);
    DeleteHandle(sound);
    const std::string missing = folder_.path() + "/Data02/None.wav";
    LoadSoundToHandle(missing.c_str(), 3, -1);
    const std::string h = std::to_string(sound);
    const std::vector<std::string> expected = {
        "load " + path_ + " " + h, "volume 200 " + h, "play " + h + " 1 1", "stop " + h,
        "play " + h + " 3 1",      "delete " + h,     "delete " + h,        "load " + missing + " -1",
    };
    EXPECT_EQ(KitTestSoundLog(), expected);
}

// Zero, negative, released and never-issued handles (sound + 1) are each refused with -1 by every
// call. A second delete of the same handle also fails.
TEST_F(KitSound, ReleasedAndNeverMadeHandlesAreRejected) {
    const int sound = Load();
    EXPECT_EQ(DeleteHandle(0), -1);
    EXPECT_EQ(DeleteHandle(-1), -1);
    EXPECT_EQ(DeleteHandle(sound), 0);
    EXPECT_EQ(DeleteHandle(sound), -1);
    for (int handle : {0, -1, sound, sound + 1}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(PlaySoundHandle(handle, kPlayOnce, 1), -1);
        EXPECT_EQ(IsSoundHandlePlaying(handle), -1);
        EXPECT_EQ(StopSoundHandle(handle), -1);
        EXPECT_EQ(SetSoundHandleVolume(100, handle), -1);
    }
}

// Without an audio device, playing still succeeds but the sound is never reported as playing, so a
// caller polling IsSoundHandlePlaying sees it finished at once.
TEST_F(KitSound, SilentKitStillLoadsAndNeverReportsPlaying) {
    const int sound = Load();
    ASSERT_GT(sound, 0);
    EXPECT_EQ(PlaySoundHandle(sound, kPlayLoop, 1), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
}

// There are three kinds of bad input: a WAV cut short, a bare RIFF tag and a BMP. Each load fails
// with -1, and the final check shows the failing loads leave no plain file open.
TEST_F(KitSound, FilesThatAreNotSoundsGiveMinusOne) {
    std::vector<unsigned char> cut = MakeWav16(22050, 100);
    // Twenty bytes keep the start of a valid header but drop everything after it.
    cut.resize(20);
    for (const auto& bytes : {cut, std::vector<unsigned char>{'R', 'I', 'F', 'F'},
                              MakeBmp24(2, 2, [](int, int) { return 0u; })}) {
        const std::string path = folder_.Write("bad.wav", bytes);
        EXPECT_EQ(LoadSoundToHandle(path.c_str(), 3, -1), -1);
    }
    EXPECT_EQ(KitTestOpenPlainFiles(), 0);
}

// Image and sound handles are distinct values. Releasing the sound leaves the image drawable, and
// releasing the image does not bring the released sound back.
TEST_F(KitSound, SoundAndImageHandlesDoNotReleaseEachOther) {
    const std::string imagePath = folder_.Write("a.bmp", MakeBmp24(2, 2, [](int, int) { return 0xFFFFFFu; }));
    const int image = LoadImageFile(imagePath.c_str(), 0);
    const int sound = Load();
    ASSERT_NE(image, sound);
    EXPECT_EQ(DeleteHandle(sound), 0);
    EXPECT_EQ(DrawImage(0, 0, image, 0), 0);
    EXPECT_EQ(DeleteHandle(image), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), -1);
}

// This counter serves the lambda below. Only a captureless lambda converts to the table's function
// pointer, so the count must live at namespace scope.
int g_soundOpens = 0;

TEST_F(KitSound, SoundsAreReadThroughTheStreamTable) {
    const StreamFunctionTable saved = InstalledStreamSet();
    g_soundOpens = 0;
    StreamFunctionTable counting = kPlainStreamSet;
    counting.open = [](const char* path, int cacheFlag, int third, int asyncFlag) {
        ++g_soundOpens;
        return kPlainStreamSet.open(path, cacheFlag, third, asyncFlag);
    };
    // From here the kit's loads go through the counting table, and one Load must open the file
    // exactly once.
    SelectDefaultStreamSet(&counting);
    EXPECT_GT(Load(), 0);
    EXPECT_EQ(g_soundOpens, 1);
    StreamFunctionTable refusing = kPlainStreamSet;
    // A zero file handle is a refused open, and Load then fails with -1 instead of reading.
    refusing.open = [](const char*, int, int, int) -> KitFileHandle { return 0; };
    SelectDefaultStreamSet(&refusing);
    EXPECT_EQ(Load(), -1);
    // The earlier table is put back before the final check so later tests read files as before.
    // The EXPECTs above do not return early, so this line always runs.
    SelectDefaultStreamSet(&saved);
    EXPECT_EQ(KitTestOpenPlainFiles(), 0);
}

// With SDL's dummy drivers the windowed kit opens a real (silent) audio device and mixes.
class KitSoundDevice : public ::testing::Test {
  protected:
    // The dummy drivers are chosen through the environment before StartKit so SDL opens them.
    // TearDown returns the kit to headless mode for the tests that follow.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        KitTestUseHeadless(false);
        ASSERT_EQ(StartKit(), 0);
        path_ = folder_.Write("long.wav", MakeWav16(22050, 22050 * 2));
    }
    void TearDown() override {
        EndKit();
        KitTestUseHeadless(true);
    }
    ScratchFolder folder_;
    std::string path_;
};

TEST_F(KitSoundDevice, PlayingStoppingAndReleasing) {
    const int sound = LoadSoundToHandle(path_.c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
    SetSoundHandleVolume(120, sound);
    ASSERT_EQ(PlaySoundHandle(sound, kPlayLoop, 1), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), 1);
    EXPECT_EQ(StopSoundHandle(sound), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
    // Each play takes the next buffer; more plays than buffers reuse the oldest.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(PlaySoundHandle(sound, kPlayOnce, 1), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), 1);
    EXPECT_EQ(DeleteHandle(sound), 0);
    EXPECT_EQ(IsSoundHandlePlaying(sound), -1);
}

// Twenty sounds are each played three times over. All sixty plays must start, and every sound must
// still report playing afterwards.
TEST_F(KitSoundDevice, ManySoundsPlayingAtOnceAllStart) {
    std::vector<int> sounds;
    for (int i = 0; i < 20; ++i) sounds.push_back(LoadSoundToHandle(path_.c_str(), 3, -1));
    for (int sound : sounds) {
        for (int b = 0; b < 3; ++b) ASSERT_EQ(PlaySoundHandle(sound, kPlayLoop, 1), 0);
    }
    for (int sound : sounds) EXPECT_EQ(IsSoundHandlePlaying(sound), 1);
}

} // namespace
