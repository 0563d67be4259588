// The story scripts and the commentary table: cast, faces, line counts, the given texts and the
// 50-byte cut, checked on the strings as the game holds them (code page 932).
#include "game/story_text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/dialogue.h"
#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/random_numbers.h"
#include "game/scene_loop.h"
#include "game/sound_table.h"
#include "game/stage_scene.h"
#include "game/story.h"
#include "platform/media/kit_test.h"
#include "tests/support/game_fixture.h"
#include "tests/support/world_setup.h"

namespace {

std::vector<std::string> Parts(const char* text) {
    std::vector<std::string> parts(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ';')
            parts.emplace_back();
        else
            parts.back() += *p;
    }
    return parts;
}

// Converts between UTF-8 (this file's literals) and code page 932 (the game's strings).
std::string Convert(const std::string& in, const char* to, const char* from, bool* ok) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *ok = false;
        return {};
    }
    std::string input = in;
    std::string out(in.size() * 4 + 8, '\0');
    char* src = input.data();
    size_t srcLeft = input.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    *ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0;
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::string Cp932(const std::string& utf8) {
    bool ok = false;
    const std::string out = Convert(utf8, "CP932", "UTF-8", &ok);
    EXPECT_TRUE(ok) << utf8;
    return out;
}

struct Line {
    const char* speaker; // nullptr: no name
    int face;
    int speech; // lines after the name
};

void ExpectScript(const ScriptEntry* script, int count, const std::vector<Line>& expected) {
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::vector<std::string> parts = Parts(script[i].text);
        EXPECT_EQ(script[i].face, expected[i].face);
        if (expected[i].speaker == nullptr) continue;
        EXPECT_EQ(parts[0], expected[i].speaker);
        EXPECT_EQ(static_cast<int>(parts.size()) - 1, expected[i].speech);
    }
}

// Speaker faces.
constexpr int kDr = 121, kSa = 111, kKe = 141;
constexpr int kTe = 151, kBr = 161, kFe = 171, kOr = 181, kVe = 191, kCa = 201, kPi = 211, kIl = 221;

TEST(StoryScriptTest, OpeningFollowsItsCast) {
    ExpectScript(kOpeningScript, kOpeningLines,
                 {{"Dravonne", kDr, 1}, {"Tessaly", kTe, 1},  {"Brumwen", kBr, 1},  {"Fenlow", kFe, 1},
                  {"Ortansa", kOr, 1},  {"Velisse", kVe, 1},  {"Caddow", kCa, 1},   {"Pimbrel", kPi, 1},
                  {"Ilvane", kIl, 1},   {"Caddow", kCa, 2},   {"Dravonne", kDr, 1}, {"Dravonne", kDr, 1},
                  {"Dravonne", kDr, 2}, {"Dravonne", kDr, 1}, {"Ilvane", kIl, 1},   {"Dravonne", kDr, 1},
                  {"Dravonne", kDr, 2}, {"Dravonne", kDr, 2}, {"Tessaly", kTe, 1},  {"Dravonne", kDr, 2},
                  {"Dravonne", kDr, 3}, {"Fenlow", kFe, 1},   {"Dravonne", kDr, 1}, {"Dravonne", kDr, 2},
                  {"Pimbrel", kPi, 1},  {"Fenlow", kFe, 2},   {"Dravonne", kDr, 1}, {"Dravonne", kDr, 2},
                  {"Dravonne", kDr, 1}, {"Tessaly", kTe, 1},  {"Brumwen", kBr, 1},  {"Dravonne", kDr, 1},
                  {"Velisse", kVe, 1},  {"Ortansa", kOr, 1},  {"Caddow", kCa, 2},   {"Dravonne", kDr, 1},
                  {"Dravonne", kDr, 3}, {"Pimbrel", kPi, 1},  {"Fenlow", kFe, 1},   {"Ortansa", kOr, 1},
                  {"Dravonne", kDr, 1}, {"Dravonne", kDr, 3}});
}

TEST(StoryScriptTest, TimeOverVariantsShareTheirClosingLines) {
    {
        SCOPED_TRACE("first variant");
        ExpectScript(kTimeOverScriptA, kTimeOverLinesA,
                     {{"Dravonne", kDr, 2},
                      {"Ortansa", kOr, 1},
                      {"Dravonne", kDr, 2},
                      {"Dravonne", kDr, 1},
                      {"Velisse", kOr, 2}});
    }
    {
        SCOPED_TRACE("second variant");
        ExpectScript(kTimeOverScriptB, kTimeOverLinesB,
                     {{"Dravonne", kDr, 1},
                      {"Dravonne", kTe, 1},
                      {"Pimbrel", kPi, 1},
                      {"Dravonne", kDr, 2},
                      {"Dravonne", kDr, 1},
                      {"Fenlow", kFe, 2}});
    }
    EXPECT_STREQ(kTimeOverScriptA[2].text, kTimeOverScriptB[3].text);
    EXPECT_STREQ(kTimeOverScriptA[3].text, kTimeOverScriptB[4].text);
    EXPECT_EQ(kGameOverPause, Cp932("…………"));
    EXPECT_EQ(kGameOverMessage, Cp932("ゲームオーバーです"));
}

TEST(StoryScriptTest, EndingFollowsItsCastAndTheGivenPages) {
    ExpectScript(kEndingScript, kEndingLines,
                 {{"Sabeline", kSa, 1}, {"Sabeline", kSa, 3}, {"Fenlow", kFe, 1},   {"Pimbrel", kPi, 1},
                  {"Sabeline", kSa, 2}, {"Ortansa", kOr, 2},  {"Sabeline", kSa, 1}, {"Sabeline", kSa, 1},
                  {"Sabeline", kSa, 1}, {"Sabeline", kSa, 2}, {"Sabeline", kSa, 1}, {"Sabeline", kSa, 3},
                  {"Sabeline", kSa, 1}, {"Tessaly", kTe, 1},  {"Fenlow", kFe, 2},   {"Sabeline", kSa, 1},
                  {"Sabeline", kSa, 3}, {"Sabeline", kSa, 1}, {nullptr, kSa, 0},    {"Dravonne", kDr, 1},
                  {"Ketterly", kKe, 2}, {"Dravonne", kDr, 3}, {"Ketterly", kKe, 1}});
    // One and the same line five times.
    for (int i : {10, 12, 15, 17}) EXPECT_STREQ(kEndingScript[i].text, kEndingScript[6].text);
    EXPECT_EQ(kEndingScript[18].text, Cp932("…………"));

    EXPECT_EQ(kToBeContinued, Cp932("ＴＯ　ＢＥ　ＣＯＮＴＩＮＵＥＤ？"));
    const char* const pages[kStaffRollPages] = {"★スタッフ★", "■プログラム;;Pellow", "■グラフィック;;Pellow",
                                                "■音楽・効果音素材;;HOLLOWBELL;ザ・ヴェルトンズ",
                                                "■スペシャルサンクス;;Falcottのメンバー;AND YOU"};
    for (int i = 0; i < kStaffRollPages; ++i) EXPECT_EQ(kStaffRoll[i], Cp932(pages[i])) << "page " << i + 1;
    EXPECT_STREQ(kClosingMessageNormal, "LET'S GO TO NEXT LEVEL!!");
    EXPECT_STREQ(kClosingMessageHardest, "YOU ARE SUPER PLAYER!!");
}

TEST(CommentTableTest, HoldsItsIdsFacesAndLineCounts) {
    std::vector<int> ids;
    for (int id = 1; id <= 5; ++id) ids.push_back(id);
    for (int id = 11; id <= 16; ++id) ids.push_back(id);
    ids.push_back(21);
    ids.push_back(101);
    const std::pair<int, int> ranges[] = {{201, 215}, {301, 309}, {401, 409},
                                          {501, 513}, {601, 606}, {701, 710}};
    for (const auto& r : ranges)
        for (int id = r.first; id <= r.second; ++id) ids.push_back(id);
    ASSERT_EQ(ids.size(), static_cast<size_t>(kCommentEntries));

    std::vector<int> tableIds;
    std::map<int, int> faces;
    int oneLine = 0, twoLines = 0;
    for (const CommentEntry& entry : kCommentTable) {
        tableIds.push_back(entry.id);
        ++faces[entry.face];
        const size_t parts = Parts(entry.text).size();
        EXPECT_TRUE(parts == 1 || parts == 2) << "id " << entry.id;
        (parts == 1 ? oneLine : twoLines) += 1;
        EXPECT_EQ(FindCommentEntry(entry.id), &entry);
    }
    std::sort(tableIds.begin(), tableIds.end());
    EXPECT_EQ(tableIds, ids);
    EXPECT_EQ(oneLine, 47);
    EXPECT_EQ(twoLines, 28);
    EXPECT_EQ(faces, (std::map<int, int>{{100, 1}, {101, 22}, {111, 17}, {121, 13}, {131, 9}, {141, 13}}));

    EXPECT_STREQ(FindCommentEntry(1)->text, FindCommentEntry(3)->text);
    EXPECT_EQ(FindCommentEntry(1)->face, FindCommentEntry(3)->face);
    EXPECT_STREQ(FindCommentEntry(21)->text, FindCommentEntry(5)->text);
    EXPECT_EQ(FindCommentEntry(21)->face, 131);
    EXPECT_EQ(FindCommentEntry(101)->face, 100);
    EXPECT_EQ(FindCommentEntry(0), nullptr);
    EXPECT_EQ(FindCommentEntry(6), nullptr);
}

// Every part of every script line the game shows stays whole under the window's 50-byte cut, and is
// valid code page 932, so a window never cuts or garbles the game's own text.
TEST(StoryScriptTest, EveryPartFitsUnderTheCut) {
    std::vector<const char*> texts;
    for (const ScriptEntry& e : kOpeningScript) texts.push_back(e.text);
    for (const ScriptEntry& e : kTimeOverScriptA) texts.push_back(e.text);
    for (const ScriptEntry& e : kTimeOverScriptB) texts.push_back(e.text);
    for (const ScriptEntry& e : kEndingScript) texts.push_back(e.text);
    for (const char* page : kStaffRoll) texts.push_back(page);
    for (const CommentEntry& e : kCommentTable) texts.push_back(e.text);
    texts.insert(texts.end(), {kGameOverPause, kGameOverMessage, kToBeContinued, kClosingMessageNormal,
                               kClosingMessageHardest});
    for (const char* text : texts) {
        const std::vector<std::string> parts = Parts(text);
        bool ok = false;
        const std::string shown = Convert(text, "UTF-8", "CP932", &ok);
        SCOPED_TRACE(shown);
        EXPECT_TRUE(ok) << "not valid code page 932";
        EXPECT_LE(parts.size(), static_cast<size_t>(kScriptLineSlots));
        ScriptLineSlots slots;
        SplitScriptLine(text, &slots);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_LT(parts[i].size(), static_cast<size_t>(kScriptPartBytes)) << "part " << i + 1;
            if (i < static_cast<size_t>(kScriptLineSlots)) {
                EXPECT_EQ(slots.line[i], parts[i]);
            }
        }
    }
}

} // namespace

// The scenes played headless: their window counts, the scene they leave, and the commentary queue.
namespace {

class StorySceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameHeadless());
        Restart();
    }
    void TearDown() override {
        ClearInputScript();
        StopGameHeadless();
    }
    // A fresh frame count and input script; windows that would wait forever end with the pump.
    void Restart() {
        ClearInputScript();
        base_ = KitTestPresentedFrames();
        EndAfterFrames(100);
    }
    // A new game's stage 2 (which has no opening story), entered with no key held and room to play on.
    void EnterStageTwoForComments() {
        ResetToNewGameInStageScene();
        gStage.difficulty = 1;
        gStage.stage = 2;
        EnterStage();
        KitTestReleaseAllKeys();
        EndAfterFrames(400);
    }
    void Key(int code, int first, int last) { ScriptKey(code, base_ + first, base_ + last); }
    int Presented() const { return KitTestPresentedFrames() - base_; }

    int base_ = 0;
};

// The stage's update reaches 10,800 frames; holding X runs either variant and the game-over pages.
TEST_F(StorySceneTest, TimeOverPlaysOneOfTwoVariantsAndReturnsToTheTitle) {
    gStage.stage = 2;
    EnterStage();
    std::set<int> windowCounts;
    for (unsigned seed = 1; seed <= 40 && windowCounts.size() < 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        SeedRandomNumbers(seed);
        CurrentScene = kSceneStage;
        gStage.leaveFlag = 0;
        gStage.frameCounter = 10799;
        Key(kTestKeyX, 2, 30);
        RunStageFrame();
        const int windows = Presented() - 1; // after the stage's own frame
        EXPECT_TRUE(windows == kTimeOverLinesA + 2 || windows == kTimeOverLinesB + 2) << windows;
        windowCounts.insert(windows);
        EXPECT_EQ(CurrentScene, kSceneTitle);
        EXPECT_EQ(gStage.leaveFlag, 1);
        EXPECT_EQ(gMusic.track, kMusicStory);
    }
    EXPECT_EQ(windowCounts.size(), 2u) << "both variants appear over repeated games";
}

TEST_F(StorySceneTest, EndingRunsThirtyWindowsAndTheClosingDependsOnDifficulty) {
    std::vector<std::uint32_t> lastPage[4];
    for (int difficulty : {1, 2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        Restart();
        gStage.difficulty = difficulty;
        CurrentScene = kSceneEnding;
        Key(kTestKeyX, 1, 30);
        PlayEndingAndStaffRoll();
        EXPECT_EQ(Presented(), 30);
        EXPECT_EQ(CurrentScene, kSceneTitle);
        EXPECT_EQ(QuitFlag, 0);
        lastPage[difficulty] = KitTestCaptureFrame();
    }
    EXPECT_EQ(lastPage[1], lastPage[2]);
    EXPECT_NE(lastPage[1], lastPage[3]);
}

TEST_F(StorySceneTest, EscDuringTheEndingStillLeavesForTheTitle) {
    Key(kTestKeyEsc, 3, 3);
    Key(kTestKeyX, 1, 2);
    CurrentScene = kSceneEnding;
    PlayEndingAndStaffRoll();
    EXPECT_EQ(Presented(), 3);
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(CurrentScene, kSceneTitle);
    QuitFlag = 0;
}

TEST_F(StorySceneTest, CommentaryQueueMovesUpAfter120Frames) {
    for (int& id : gStage.CommentQueue) id = 0;
    gStage.CommentQueue[0] = 5;
    gStage.CommentQueue[1] = 11;
    gStage.CommentQueue[99] = 701;
    BeginFrame();
    gStage.commentFrames = 119;
    ShowCommentary(gStage.CommentQueue[0]);
    EXPECT_EQ(gStage.CommentQueue[0], 5);
    EXPECT_EQ(WorldMode, 1);
    gStage.commentFrames = 120;
    ShowCommentary(gStage.CommentQueue[0]);
    EXPECT_EQ(gStage.commentFrames, 0);
    EXPECT_EQ(gStage.CommentQueue[0], 11);
    EXPECT_EQ(gStage.CommentQueue[98], 701);
    EXPECT_EQ(gStage.CommentQueue[99], 0);

    struct {
        int id;
        int frames;
        int moneyGain;
        bool dropped;
    } const cases[] = {
        {1, 120, 0, false},    // stays
        {7, 120, 0, false},    // no such comment: nothing drawn, never dropped
        {101, 1, 1000, false}, // the sponsor pays in the first frame only
        {101, 2, 0, false},    {101, 120, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(c.frames));
        for (int& id : gStage.CommentQueue) id = 0;
        gStage.CommentQueue[0] = c.id;
        gStage.CommentQueue[1] = 13;
        gStage.commentFrames = c.frames;
        const int money = gGame.player.money;
        ShowCommentary(c.id);
        EXPECT_EQ(gGame.player.money - money, c.moneyGain);
        EXPECT_EQ(gStage.CommentQueue[0], c.dropped ? 13 : c.id);
    }
}

} // namespace

// A paused stage draws its frames without updating, so the sponsor's comment stays on its first frame;
// the gift is paid once per showing all the same, and a second showing pays again.
TEST_F(StorySceneTest, SponsorCommentPaysOncePerShowingEvenWhilePaused) {
    EnterStageTwoForComments();
    gStage.CommentQueue[0] = 101;
    gStage.CommentQueue[1] = 101;
    const int money = gGame.player.money;

    ASSERT_EQ(RunStageFrame(), 0); // drawn at 0, then counted to 1
    ASSERT_EQ(gStage.commentFrames, 1);
    EXPECT_EQ(gGame.player.money, money);

    gStage.pauseFlag = 1;
    for (int frame = 0; frame < 5; ++frame) ASSERT_EQ(RunStageFrame(), 0);
    EXPECT_EQ(gStage.commentFrames, 1);
    EXPECT_EQ(gGame.player.money, money + 1000);

    // Played on until the second showing reaches its first frame, then paused there too.
    gStage.pauseFlag = 0;
    while (gStage.CommentQueue[1] != 0 || gStage.commentFrames < 1) ASSERT_EQ(RunStageFrame(), 0);
    gStage.pauseFlag = 1;
    for (int frame = 0; frame < 5; ++frame) ASSERT_EQ(RunStageFrame(), 0);
    EXPECT_EQ(gGame.player.money, money + 2000);
    gStage.pauseFlag = 0;
}

// A comment queued during a world update is counted to its first frame before it is ever drawn, so
// only the reset of the queue can tell its showing from the one before. Here the first showing pays
// while the continue menu holds it at frame 1, and "YES" clears the queue.
TEST_F(StorySceneTest, SponsorCommentPaysAgainAfterAContinue) {
    EnterStageTwoForComments();
    for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 0;
    const int money = gGame.player.money;

    // The comment comes in the frame whose death step opens the continue menu: drawn at 0, counted to 1.
    for (int frame = 0; frame < 100 && gStage.continueFlag == 0; ++frame) {
        if (gGame.player.deathTimer == 59) gStage.CommentQueue[0] = 101;
        ASSERT_EQ(RunStageFrame(), 0);
    }
    ASSERT_EQ(gStage.continueFlag, 1);
    ASSERT_EQ(gStage.commentFrames, 1);
    EXPECT_EQ(gGame.player.money, money);
    for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(RunStageFrame(), 0);
    EXPECT_EQ(gStage.commentFrames, 1);
    EXPECT_EQ(gGame.player.money, money + 1000);

    KitTestSetKey(kTestKeyZ, true); // "YES"
    ASSERT_EQ(RunStageFrame(), 0);
    KitTestReleaseAllKeys();
    ASSERT_EQ(gStage.continueFlag, 0);
    ASSERT_EQ(gStage.CommentQueue[0], 0);

    gStage.CommentQueue[0] = 101;
    UpdateStageWorld();
    ASSERT_EQ(gStage.commentFrames, 1);
    ASSERT_EQ(RunStageFrame(), 0);
    EXPECT_EQ(gGame.player.money, money + 2000);
}

// Every other reset of the queue frees the gift the same way, and so does the queue moving on.
TEST_F(StorySceneTest, SponsorCommentPaysAgainAfterEveryResetOfTheQueue) {
    struct {
        const char* name;
        void (*reset)();
    } const cases[] = {
        {"stage entry", [] { EnterStage(); }},
        {"next stage", [] { ResetGameState(kResetNextStage); }},
        {"continue", [] { ResetGameState(kResetContinue); }},
        {"queue moved on",
         [] {
             gStage.commentFrames = kCommentShowFrames;
             AdvanceCommentaryQueue();
         }},
    };
    ResetToNewGameInStageScene();
    gStage.stage = 2; // no opening story
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame();
        for (int& id : gStage.CommentQueue) id = 0;
        gStage.CommentQueue[0] = 101;
        gStage.CommentQueue[1] = 101;
        const int money = gGame.player.money;
        gStage.commentFrames = 0;
        ShowCommentary(101);
        gStage.commentFrames = 1;
        ShowCommentary(101);
        ShowCommentary(101); // paused at frame 1
        ASSERT_EQ(gGame.player.money, money + 1000);
        c.reset();
        gStage.CommentQueue[0] = 101;
        gStage.commentFrames = 1;
        BeginFrame();
        ShowCommentary(101);
        EXPECT_EQ(gGame.player.money, money + 2000);
    }
}
