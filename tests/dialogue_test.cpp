// Dialogue windows: how a script line fills the four line slots, and the modal windows' keys.
#include "game/dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/frame.h"
#include "game/scene_loop.h"
#include "platform/media/kit_test.h"
#include "tests/support/game_fixture.h"

namespace {

// "あ" in code page 932: a lead byte and its trail.
const std::string kA = "\x82\xA0";

// Builds runs of two-byte characters for the cases below: Repeat(kA, 25) is 50 bytes, exactly one
// full part.
std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// lines holds the expected text of each slot in order, so every case must list one entry per slot,
// kScriptLineSlots of them, or the check loop reads past the vector.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(SplitScriptLineTest, FillsTheFourSlots) {
    // The two lengths straddle the part limit: a 49-byte part still lets the next part through,
    // while a part reaching 50 bytes ends the whole text.
    const std::string x49(49, 'x');
    const std::string x50(50, 'x');
    const SplitCase cases[] = {
        {"one part on the top line", "Dravonne", {"Dravonne", "", "", ""}},
        {"empty part gives an empty line", "Heading;;Pellow", {"Heading", "", "Pellow", ""}},
        {"four parts", "a;b;c;d", {"a", "b", "c", "d"}},
        {"parts beyond the fourth are not shown", "a;b;c;d;e;f", {"a", "b", "c", "d"}},
        {"trailing separator", "a;", {"a", "", "", ""}},
        {"empty text", "", {"", "", "", ""}},
        {"49 bytes then the next part", x49 + ";next", {x49, "next", "", ""}},
        {"50 bytes end the text", x50 + ";next", {x50, "", "", ""}},
        {"longer part keeps its first 50 bytes", x50 + "yyyy;next", {x50, "", "", ""}},
        {"50 bytes in the last slot", "a;b;c;" + x50 + "z", {"a", "b", "c", x50}},
        {"two-byte characters fill 50 bytes whole", Repeat(kA, 25) + ";n", {Repeat(kA, 25), "", "", ""}},
        {"cut splitting a character leaves it out", x49 + kA + ";n", {x49, "", "", ""}},
        {"character ending at the cut is kept",
         std::string(48, 'x') + kA + "z",
         {std::string(48, 'x') + kA, "", "", ""}},
        {"lone lead byte at the end of a part", "ab\x82;cd\x82", {"ab", "cd", "", ""}},
        {"separator after a lead byte still separates", "name;" + kA + "\x82;x", {"name", kA, "x", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Guard bytes around the slots show any write past them.
        struct {
            char before[16];
            ScriptLineSlots slots;
            char after[256];
        } guarded;
        // Filling the slots themselves with 0x5A too means any terminator the split fails to write
        // shows up as 0x5A instead of a lucky zero.
        std::memset(&guarded, 0x5A, sizeof guarded);
        SplitScriptLine(c.text.c_str(), &guarded.slots);
        for (int i = 0; i < kScriptLineSlots; ++i) {
            // Each slot holds kScriptPartBytes bytes plus one terminator, which must be there even
            // when the part fills the slot.
            EXPECT_EQ(guarded.slots.line[i][kScriptPartBytes], '\0') << "slot " << i << " unterminated";
            EXPECT_EQ(std::string(guarded.slots.line[i]), c.lines[i]) << "slot " << i;
        }
        for (char b : guarded.before) EXPECT_EQ(b, 0x5A);
        for (char b : guarded.after) EXPECT_EQ(b, 0x5A);
    }
}

TEST(SplitScriptLineTest, NullTextGivesEmptySlots) {
    ScriptLineSlots slots;
    // Filling with 'q' makes the test fail unless the call empties every slot itself.
    std::memset(&slots, 'q', sizeof slots);
    SplitScriptLine(nullptr, &slots);
    for (const auto& line : slots.line) EXPECT_STREQ(line, "");
}

} // namespace

// Modal windows driven headless by scripted keys.
namespace {

class DialogueWindowTest : public ::testing::Test {
  protected:
    // base_ is read after the start so that every frame count in a test is measured from here, not
    // from frames the start presented.
    void SetUp() override {
        ASSERT_TRUE(StartGameHeadless());
        base_ = KitTestPresentedFrames();
        EndAfterFrames(200); // a window that never returns ends the test instead of hanging it
    }
    void TearDown() override {
        ClearInputScript();
        StopGameHeadless();
    }
    // Frame numbers given to Key are relative to base_; Presented reports frames since then on the
    // same scale.
    void Key(int code, int first, int last) { ScriptKey(code, base_ + first, base_ + last); }
    int Presented() const { return KitTestPresentedFrames() - base_; }

    int base_ = 0;
};

// Z is held over frames 0 to 5, so the first window closes only at the fresh press at 8, proving a
// press held from before does not count.
TEST_F(DialogueWindowTest, EachLineNeedsItsOwnZPress) {
    Key(kTestKeyZ, 0, 5); // held from before the window opened
    Key(kTestKeyZ, 8, 9);
    ShowDialogueLine("Dravonne;line one", 121);
    EXPECT_EQ(Presented(), 8);
    // Still held when the next line opens: it waits for a new press.
    Key(kTestKeyZ, 12, 12);
    ShowDialogueLine("Dravonne;line two", 121);
    EXPECT_EQ(Presented(), 12);
    EXPECT_EQ(WorldMode, 1);
}

// X is held over frames 1 to 3 and each of the three windows takes one of those frames, so three
// frames in all are presented.
TEST_F(DialogueWindowTest, HeldXAdvancesOneLinePerFrame) {
    Key(kTestKeyX, 1, 3);
    ShowDialogueLine("a", 0);
    ShowDialogueLineOverBackdrop("b", 151);
    ShowDialogueLine("c", 0);
    EXPECT_EQ(Presented(), 3);
}

TEST_F(DialogueWindowTest, EscEndsTheProgramAndSkipsEveryFurtherWindow) {
    Key(kTestKeyEsc, 2, 2);
    CurrentScene = kSceneStage;
    ShowDialogueLine("Dravonne;press ESC", 121);
    // The window ends at the Esc frame, and the two calls after it present nothing more.
    EXPECT_EQ(Presented(), 2);
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneEnd);
    ShowDialogueLineOverBackdrop("never drawn", 0);
    ShowDialogueLine("never drawn", 0);
    EXPECT_EQ(Presented(), 2);
    // QuitFlag is a global, so it is cleared here so that it does not carry into later tests.
    QuitFlag = 0;
}

TEST_F(DialogueWindowTest, BlackFormLeavesTheScreenAroundTheWindowBlack) {
    struct {
        bool backdrop;
        bool aboveWindowLit;
    } const cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backdrop ? "backdrop" : "black");
        // Each case clears the script and takes a new base_, so its key at frame 1 is counted from
        // that case's own start.
        ClearInputScript();
        base_ = KitTestPresentedFrames();
        Key(kTestKeyX, 1, 1);
        if (c.backdrop)
            ShowDialogueLineOverBackdrop("Tessaly;hello", 151);
        else
            ShowDialogueLine("Tessaly;hello", 151);
        // The capture is 640 by 480 pixels, row-major: rows 0 to 169 lie above the window and rows
        // 180 to 299 lie inside it.
        const std::vector<std::uint32_t> frame = KitTestCaptureFrame();
        ASSERT_EQ(frame.size(), 640u * 480u);
        // Rows above the window at (80, 176), and the window itself.
        const std::vector<std::uint32_t> above(frame.begin(), frame.begin() + 640 * 170);
        const std::vector<std::uint32_t> window(frame.begin() + 640 * 180, frame.begin() + 640 * 300);
        EXPECT_EQ(CountNonBlackPixels(above) > 0, c.aboveWindowLit);
        EXPECT_GT(CountNonBlackPixels(window), 0);
    }
}

} // namespace
