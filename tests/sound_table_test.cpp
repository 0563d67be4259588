#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/sound_table.h"
#include "platform/media/kit_sound.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/headless_game_test.h"

namespace {

std::vector<std::string> Log() {
    return KitTestSoundLog();
}

// The handle a "load <path> <handle>" line reports.
int LoggedHandle(const std::string& line) {
    std::istringstream in(line);
    std::string word, path;
    int handle = 0;
    in >> word >> path >> handle;
    return handle;
}

// Every test starts with no music loaded, as the game does, whatever an earlier test left playing.
class Sounds : public HeadlessGameTest {
  protected:
    void SetUp() override {
        DeleteHandle(gMusic.handle);
        gMusic = {0, 0};
        KitTestClearSoundLog();
    }
};

TEST_F(Sounds, EffectsLoadInTheirOrderWithTheirVolumes) {
    // Loads of 1..7, their volumes, loads of 11 and 12, their volumes, 21, its volume.
    KitTestClearSoundLog();
    for (int& handle : SoundTable) handle = 0;
    LoadSoundEffects();
    std::vector<std::string> expected;
    const int groups[3][2] = {{0, 7}, {7, 9}, {9, 10}};
    for (const auto& g : groups) {
        for (int i = g[0]; i < g[1]; ++i) {
            const SoundFile& f = kSoundEffectFiles[i];
            expected.push_back("load " + std::string(f.path) + " " + std::to_string(SoundTable[f.id]));
        }
        for (int i = g[0]; i < g[1]; ++i) {
            const SoundFile& f = kSoundEffectFiles[i];
            expected.push_back("volume " + std::to_string(f.volume) + " " + std::to_string(SoundTable[f.id]));
        }
    }
    EXPECT_EQ(Log(), expected);

    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 21};
    for (int id = 0; id < kSoundTableSize; ++id) {
        bool filled = false;
        for (int used : ids) filled = filled || used == id;
        if (filled) {
            EXPECT_GT(SoundTable[id], 0) << id;
        } else {
            EXPECT_EQ(SoundTable[id], 0) << id;
        }
    }
    EXPECT_EQ(KitTestSoundAttenuation(SoundTable[11]), -1012);
    EXPECT_EQ(KitTestSoundAttenuation(SoundTable[7]), -1636);
    EXPECT_EQ(KitTestSoundAttenuation(SoundTable[21]), -1462);
}

TEST_F(Sounds, EffectsPlayOnceFromTheStartAndUnknownIdsDoNothing) {
    KitTestClearSoundLog();
    PlaySoundEffect(12);
    PlaySoundEffect(12);
    const std::string play = "play " + std::to_string(SoundTable[12]) + " 1 1";
    EXPECT_EQ(Log(), (std::vector<std::string>{play, play}));

    KitTestClearSoundLog();
    PlaySoundEffect(-1);
    PlaySoundEffect(kSoundTableSize);
    PlaySoundEffect(1 << 30);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Sounds, MusicChangesOnlyWhenTheTrackDoes) {
    KitTestClearSoundLog();
    ASSERT_EQ(gMusic.track, 0);
    PlayMusicTrack(5);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "delete 0"); // nothing loaded yet: the kit turns handle 0 away
    EXPECT_EQ(log[1].rfind("load Data03/Quistrel.wav ", 0), 0u) << log[1];
    const int first = LoggedHandle(log[1]);
    EXPECT_GT(first, 0);
    EXPECT_EQ(log[2], "volume 200 " + std::to_string(first));
    EXPECT_EQ(log[3], "play " + std::to_string(first) + " 3 1");
    EXPECT_EQ(gMusic.handle, first);
    EXPECT_EQ(gMusic.track, 5);

    KitTestClearSoundLog();
    PlayMusicTrack(5); // the same track plays on
    EXPECT_TRUE(Log().empty());

    PlayMusicTrack(1);
    log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "delete " + std::to_string(first));
    EXPECT_EQ(log[1].rfind("load Data03/Zephlor.wav ", 0), 0u) << log[1];
    EXPECT_EQ(log[2], "volume 150 " + std::to_string(LoggedHandle(log[1])));
    EXPECT_EQ(KitTestSoundAttenuation(gMusic.handle), -1152);
}

TEST_F(Sounds, ATrackOutsideTheTableSilencesTheMusic) {
    PlayMusicTrack(6);
    const int playing = gMusic.handle;
    ASSERT_GT(playing, 0);

    // The playing track is released, none starts, and the number becomes current.
    KitTestClearSoundLog();
    PlayMusicTrack(7);
    EXPECT_EQ(Log(), (std::vector<std::string>{"delete " + std::to_string(playing)}));
    EXPECT_EQ(gMusic.track, 7);

    // Asking again for the same number does nothing; other numbers outside release nothing more.
    KitTestClearSoundLog();
    PlayMusicTrack(7);
    EXPECT_TRUE(Log().empty());
    for (int outside : {0, -1, 1000}) {
        PlayMusicTrack(outside);
        EXPECT_EQ(gMusic.track, outside);
    }
    for (const std::string& line : Log()) EXPECT_EQ(line, "delete 0");

    // A real track afterwards loads and starts as the first one did.
    KitTestClearSoundLog();
    PlayMusicTrack(6);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "delete 0");
    EXPECT_EQ(log[1].rfind("load Data03/Vandrove.wav ", 0), 0u) << log[1];
    EXPECT_EQ(log[3], "play " + std::to_string(gMusic.handle) + " 3 1");
    EXPECT_EQ(gMusic.track, 6);
}

// With a sound device (SDL's dummy one): an effect played again while it sounds is restarted, so two
// copies never sound together, while different effects overlap.
TEST(SoundsWithADeviceOptional, AnEffectPlayedTwiceSoundsOnce) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string& dir = TestDataDir();
    char startDir[4096];
    ASSERT_NE(getcwd(startDir, sizeof startDir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    KitTestUseHeadless(false);
    if (StartKit() != 0) {
        ASSERT_EQ(chdir(startDir), 0);
        GTEST_SKIP() << "no kit with SDL's dummy drivers here";
    }
    for (int& h : SoundTable) h = 0;
    LoadSoundEffects();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        EndKit();
        ASSERT_EQ(chdir(startDir), 0);
        GTEST_SKIP() << "no sound device opened";
    }
    PlaySoundEffect(21);
    PlaySoundEffect(21);
    EXPECT_EQ(IsSoundHandlePlaying(SoundTable[21]), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    PlaySoundEffect(12);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EndKit();
    KitTestUseHeadless(true);
    ASSERT_EQ(chdir(startDir), 0);
}

} // namespace
