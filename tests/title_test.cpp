// Title, difficulty choice and key configuration, driven headless by scripted keys and pad buttons.
#include "game/title.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/key_config.h"
#include "game/key_table.h"
#include "game/save_file.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "platform/media/kit_test.h"
#include "tests/support/child_process.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
    const auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

void WriteSave(const Bytes& bytes) {
    ASSERT_TRUE(WriteFileBytes(kSaveFileName, bytes));
}

Bytes ReadSave() {
    Bytes bytes;
    std::FILE* file = std::fopen(kSaveFileName, "rb");
    if (file == nullptr) return bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

std::vector<int> Settings() {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) out.push_back(ButtonSetting(i));
    return out;
}

// A save file of 40 bytes, each its own value, with the initialised flag 0.
Bytes UnsavedFile() {
    Bytes bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    PutInt32(bytes, 4, 0);
    return bytes;
}

// Frames counted from `base`: title prompt and mode menu, KEY CONFIG, pad button 10 on the A row, EXIT
// with Z (the save), then ESC at frame 24.
void ScriptKeyConfigSave(int base) {
    const auto press = [base](int code, int frame) { ScriptKey(code, base + frame, base + frame); };
    press(kTestKeyZ, 2);     // mode menu
    press(kTestKeyDown, 4);  // KEY CONFIG
    press(kTestKeyZ, 6);     // opens the screen; Z is latched there until released
    press(kTestKeyDown, 8);  // X row
    press(kTestKeyDown, 10); // C row
    press(kTestKeyDown, 12); // A row
    ScriptPad(1 << (4 + 9), base + 14, base + 15);
    press(kTestKeyDown, 17); // SPACE row
    press(kTestKeyDown, 19); // EXIT
    press(kTestKeyZ, 21);    // apply and save
    press(kTestKeyEsc, 24);
}

class TitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameHeadless());
        base_ = KitTestPresentedFrames();
        // The title reads the save file of the data set's folder; each test writes its own.
        std::remove(kSaveFileName);
    }
    void TearDown() override {
        ClearInputScript();
        std::remove(kSaveFileName);
        StopGameHeadless();
    }
    // Frame numbers relative to the start of the test: frame 1 is the first frame presented.
    void Key(int code, int first, int last) { ScriptKey(code, base_ + first, base_ + last); }
    void Press(int code, int frame) { Key(code, frame, frame); }
    void Pad(int bits, int first, int last) { ScriptPad(bits, base_ + first, base_ + last); }
    int Presented() const { return KitTestPresentedFrames() - base_; }

    int base_ = 0;
};

// Prompt at frame 2, ARCADE MODE at 4 with Z held on into the difficulty screen, HARD chosen at 12,
// then the opening's 42 windows advanced by holding X, one per frame, and a few stage frames.
TEST_F(TitleTest, NewGameGoesThroughDifficultyAndOpeningToStageOne) {
    constexpr int kOpeningWindows = 42;
    constexpr int kStageFrames = 5;
    constexpr int kFirstWindow = 13;
    Press(kTestKeyZ, 2);
    Key(kTestKeyZ, 4, 8); // still held when the difficulty screen opens
    Press(kTestKeyDown, 10);
    Press(kTestKeyZ, 12);
    Key(kTestKeyX, kFirstWindow, kFirstWindow + kOpeningWindows - 1);
    EndAfterFrames(kFirstWindow - 1 + kOpeningWindows + kStageFrames);

    RunSceneLoop();

    EXPECT_EQ(QuitFlag, 0);
    EXPECT_EQ(CurrentScene, kSceneStage);
    EXPECT_EQ(gStage.stage, 1);
    // The held Z did not pick NORMAL at once: the later choice of HARD stands.
    EXPECT_EQ(gStage.difficulty, 2);
    // Exactly 42 windows: with one more the stage would not have run, with one fewer it would have
    // run one frame more.
    EXPECT_EQ(gStage.frameCounter, kStageFrames);
    EXPECT_EQ(gMusic.track, 6);
}

TEST_F(TitleTest, WaysOutOfTitleAndDifficulty) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses; // key, frame
        int endAfter;
        int scene;
        int presented;
    };
    const Case cases[] = {
        {"ESC on the prompt", {{kTestKeyEsc, 3}}, 50, kSceneEnd, 3},
        {"ESC on the difficulty screen",
         {{kTestKeyZ, 2}, {kTestKeyZ, 4}, {kTestKeyEsc, 7}},
         50,
         kSceneEnd,
         7},
        {"X backs out to a fresh title",
         {{kTestKeyZ, 2}, {kTestKeyZ, 4}, {kTestKeyX, 6}},
         50,
         kSceneTitle,
         6},
        // Last: the kit keeps a closed window closed.
        {"Z on the prompt then a closed window", {{kTestKeyZ, 2}}, 10, kSceneTitle, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInputScript();
        base_ = KitTestPresentedFrames();
        CurrentScene = kSceneTitle;
        for (const auto& p : c.presses) Press(p.first, p.second);
        EndAfterFrames(c.endAfter);
        RunTitleScene();
        EXPECT_EQ(CurrentScene, c.scene);
        EXPECT_EQ(Presented(), c.presented);
        EXPECT_EQ(gTitleLeaveFlag, 0);
        EXPECT_EQ(QuitFlag, 0);
    }
}

TEST_F(TitleTest, TitleAppliesTheSaveFileOrTheDefaults) {
    Bytes stored(34, 0);
    PutInt32(stored, 4, 1);
    PutInt32(stored, 14, 9);
    PutInt32(stored, 18, 10);
    PutInt32(stored, 22, 11);
    PutInt32(stored, 26, 12);
    PutInt32(stored, 30, 13);
    Bytes unset = stored;
    PutInt32(unset, 4, 0);
    Bytes outOfRange = stored;
    PutInt32(outOfRange, 14, 0);  // Z: a mask of 0 would hold Z on every frame
    PutInt32(outOfRange, 30, 40); // A
    struct Case {
        const char* name;
        bool present;
        Bytes file;
        std::vector<int> settings; // Z, X, C, A, S, SPACE
        bool pipe = false;         // a FIFO in the save file's place: read as missing, without waiting
    };
    const Case cases[] = {
        {"missing", false, {}, {5, 6, 7, 15, 7, 8}},
        {"flag 0", true, unset, {5, 6, 7, 15, 7, 8}},
        {"stored", true, stored, {9, 10, 11, 13, 7, 12}},
        {"out of range", true, outOfRange, {5, 10, 11, 7, 7, 12}},
        {"a pipe", false, {}, {5, 6, 7, 15, 7, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(kSaveFileName);
        if (c.present) WriteSave(c.file);
        if (c.pipe) {
            ASSERT_EQ(mkfifo(kSaveFileName, 0600), 0);
        }
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = 15 + (i == kKeyS ? -8 : 0);
        ClearInputScript();
        base_ = KitTestPresentedFrames();
        Press(kTestKeyEsc, 1);
        EndAfterFrames(20);
        RunTitleScene();
        EXPECT_EQ(Settings(), c.settings);
        if (c.present) {
            EXPECT_EQ(ReadSave(), c.file) << "the title only reads";
        }
    }
}

// Title prompt and mode menu, KEY CONFIG, pad button 10 on the A row, EXIT with Z, then ESC.
TEST_F(TitleTest, KeyConfigStoresAPadButtonInTheSaveFile) {
    const Bytes original = UnsavedFile();
    WriteSave(original);
    ScriptKeyConfigSave(base_);
    EndAfterFrames(60);
    RunTitleScene();

    EXPECT_EQ(CurrentScene, kSceneEnd);
    EXPECT_EQ(Presented(), 24);
    // The title re-reads nothing here: the applied settings stand.
    EXPECT_EQ(Settings(), (std::vector<int>{5, 6, 7, 14, 7, 8}));
    Bytes expected = original;
    PutInt32(expected, 4, 1);
    PutInt32(expected, 14, 5);
    PutInt32(expected, 18, 6);
    PutInt32(expected, 22, 7);
    PutInt32(expected, 26, 8);
    PutInt32(expected, 30, 14);
    EXPECT_EQ(ReadSave(), expected);
}

// The screen's own rules, run directly: swaps on capture, X on EXIT drops the edits, ESC quits, and a
// missing save file is not created.
TEST_F(TitleTest, KeyConfigSwapsDropsAndQuits) {
    // Button 3 (setting 7) to Z: C and A, which both held 7, take Z's old 5.
    std::remove(kSaveFileName);
    Pad(1 << (4 + 2), 2, 2);
    Press(kTestKeyUp, 4); // EXIT
    Press(kTestKeyZ, 6);
    EndAfterFrames(30);
    RunKeyConfig();
    EXPECT_EQ(Presented(), 6);
    EXPECT_EQ(Settings(), (std::vector<int>{7, 6, 5, 5, 7, 8}));
    EXPECT_TRUE(ReadSave().empty()) << "a missing save file is never created";

    ClearInputScript();
    base_ = KitTestPresentedFrames();
    Pad(1 << (4 + 5), 2, 2); // button 6 to Z, dropped by X on EXIT
    Press(kTestKeyUp, 4);
    Press(kTestKeyX, 6);
    EndAfterFrames(30);
    RunKeyConfig();
    EXPECT_EQ(Presented(), 6);
    EXPECT_EQ(Settings(), (std::vector<int>{7, 6, 5, 5, 7, 8}));

    ClearInputScript();
    base_ = KitTestPresentedFrames();
    Press(kTestKeyEsc, 3);
    EndAfterFrames(30);
    RunKeyConfig();
    EXPECT_EQ(Presented(), 3);
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneEnd);
}

// The same way to the save as KeyConfigStoresAPadButtonInTheSaveFile, in a child whose file size limit
// takes no byte: the game lives on, the save file stays whole, no temporary file is left, and the player
// reads why on stderr. Without a fixture: the parent starts no kit of its own to be forked.
TEST(KeyConfigSave, ASaveBeyondTheFileSizeLimitFailsAndTheGameRunsOn) {
    const std::string dir = TestDataDir(); // made before the fork, so that the child shares it
    const std::string save = dir + "/" + kSaveFileName;
    const Bytes original = UnsavedFile();
    ASSERT_TRUE(WriteFileBytes(save, original));

    // The child's stderr comes back through a pipe: a file would itself be held to the limit.
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const int result = RunInChild(30, [&err] {
        close(err[0]);
        if (dup2(err[1], 2) < 0) return 100;
        // As a fresh process holds it, whatever earlier tests of this process did: only the game's own
        // start-up may keep the signal from ending it.
        std::signal(SIGXFSZ, SIG_DFL);
        if (!StartGameHeadless()) return 101;
        struct rlimit limit;
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 102;
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 102;

        const int base = KitTestPresentedFrames();
        ScriptKeyConfigSave(base);
        EndAfterFrames(60);
        RunTitleScene();
        return CurrentScene == kSceneEnd && KitTestPresentedFrames() - base == 24 ? 0 : 1;
    });
    close(err[1]);
    std::string stderrText;
    char block[4096];
    for (ssize_t n; (n = read(err[0], block, sizeof block)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        stderrText.append(block, static_cast<std::size_t>(n));
    }
    close(err[0]);

    EXPECT_EQ(result, 0) << "-1: the child was killed (by SIGXFSZ?); 1: the title did not end with ESC";
    Bytes after;
    if (std::FILE* file = std::fopen(save.c_str(), "rb")) {
        for (int c; (c = std::fgetc(file)) != EOF;) after.push_back(static_cast<std::uint8_t>(c));
        std::fclose(file);
    }
    EXPECT_EQ(after, original);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.rfind(std::string(kSaveFileName) + ".", 0), 0u) << "left behind: " << name;
    }
    const std::string notice = std::string("The key settings could not be saved to ") + kSaveFileName + ": " +
                               std::strerror(EFBIG) + "\n";
    EXPECT_NE(stderrText.find(notice), std::string::npos) << stderrText;
    std::remove(save.c_str());
}

} // namespace
