// Enemy kinds and the seven stage set-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Set-ups load map files, so each test runs in a fresh directory with an empty "Map" folder.
class EnemySetUpTest : public ::testing::Test {
  protected:
    // folder_ is built when the fixture is constructed, before SetUp runs, so the relative "Map"
    // folder is created inside it. Stage 1 at difficulty 1 is the default that
    // SurvivorsKeepTheirPlaces relies on.
    void SetUp() override {
        fs::create_directory("Map");
        ResetGameState(2);
        gStage.stage = 1;
        gStage.difficulty = 1;
    }
    ScratchFolder folder_{ScratchFolder::kEnter};
};

TEST_F(EnemySetUpTest, EveryStagePlacesAllItsObjects) {
    struct Stage {
        int stage, placements, startX, startY;
    };
    // Per stage: the number of placements and the player's start. Their counts add up to 34 + 38 +
    // 47 + 39 + 40 + 45 + 27 = 270.
    const Stage stages[] = {{1, 34, 928, 2080},  {2, 38, 2848, 2656}, {3, 47, 3264, 1600},
                            {4, 39, 1568, 3552}, {5, 40, 2144, 2688}, {6, 45, 1568, 4064},
                            {7, 27, 1568, 1600}};
    int total = 0;
    for (const Stage& s : stages) {
        // Difficulty changes neither the number of placements nor the start position.
        for (int difficulty = 1; difficulty <= 3; ++difficulty) {
            SCOPED_TRACE(testing::Message() << "stage " << s.stage << " difficulty " << difficulty);
            // Each set-up starts from empty pools, so enemies left from the previous stage can
            // neither block placements nor add to the count.
            ResetGameState(2);
            gStage.stage = s.stage;
            gStage.difficulty = difficulty;
            SetUpStage(s.stage);
            // Every placement is created, so none overlaps an earlier one of its stage.
            EXPECT_EQ(gGame.enemies.count, s.placements);
            EXPECT_DOUBLE_EQ(gGame.player.x, s.startX);
            EXPECT_DOUBLE_EQ(gGame.player.y, s.startY);
            EXPECT_DOUBLE_EQ(CameraX, s.startX);
            EXPECT_DOUBLE_EQ(CameraY, s.startY);
            // The map number is the stage plus one: stage 1 writes MapData_002.dat and stage 7
            // writes MapData_008.dat.
            EXPECT_TRUE(fs::exists("Map/MapData_00" + std::to_string(s.stage + 1) + ".dat"));

            // Slot i can be compared with placement i only because the pool was empty before
            // SetUpStage.
            const StageSetUp* setUp = StageSetUpFor(s.stage);
            ASSERT_NE(setUp, nullptr);
            ASSERT_EQ(setUp->placementCount, s.placements);
            // Slots follow the list; each carries its kind's type, its group and its kind's role.
            for (int i = 0; i < setUp->placementCount; ++i) {
                const StagePlacement& p = setUp->placements[i];
                const EnemyPool& e = gGame.enemies;
                ASSERT_EQ(e.active[i], 1) << i;
                EXPECT_EQ(e.type[i], p.kind) << i;
                EXPECT_EQ(e.group[i], p.group) << i;
                // The set-up passes the kind's role, but SpawnEnemyKind itself takes the role as
                // an argument.
                EXPECT_EQ(e.role[i], RoleOfKind(p.kind)) << i;
                EXPECT_DOUBLE_EQ(e.x[i], p.x) << i;
                EXPECT_DOUBLE_EQ(e.y[i], p.y) << i;
            }
            // Each stage ends in exactly one goal.
            int goals = 0;
            // Kind 105 is counted over the whole list, not only in the last slot: stage 7's goal
            // sits in slot 0.
            for (int i = 0; i < setUp->placementCount; ++i) goals += setUp->placements[i].kind == 105;
            EXPECT_EQ(goals, 1);
        }
        total += s.placements;
    }
    EXPECT_EQ(total, 270);
}

TEST_F(EnemySetUpTest, PlacementsSpotChecks) {
    struct Spot {
        int stage, slot, kind, group, role, x, y;
    };
    const Spot spots[] = {
        {1, 0, 101, 1, 1, 1280, 1536},    {1, 6, 103, 101, 2, 1696, 1248},  {1, 7, 104, 101, 0, 1568, 1184},
        {1, 32, 102, 8, 0, 3856, 824},    {1, 33, 105, 999, 3, 3648, 784},  {2, 8, 102, 1, 0, 944, 1944},
        {2, 37, 105, 999, 3, 992, 464},   {3, 15, 102, 0, 0, 1040, 1880},   {3, 20, 102, 0, 0, 2288, 696},
        {3, 44, 103, 104, 2, 1760, 2784}, {4, 26, 102, 1, 0, 1136, 1144},   {4, 31, 102, 6, 0, 1936, 1144},
        {4, 35, 104, 102, 0, 1600, 960},  {5, 0, 103, 101, 2, 1120, 1376},  {5, 11, 102, 1, 0, 1200, 2360},
        {5, 39, 105, 999, 3, 2176, 400},  {6, 21, 104, 104, 0, 1600, 2144}, {6, 43, 102, 0, 0, 1904, 1880},
        {7, 0, 105, 999, 3, 1600, 720},   {7, 12, 102, 0, 0, 1712, 1240},   {7, 26, 104, 102, 0, 1696, 832},
    };
    // 0 names no stage, so the first spot always runs a set-up. The spots are grouped by stage, so
    // each stage is set up once, at the fixture's difficulty 1.
    int lastStage = 0;
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << "stage " << s.stage << " slot " << s.slot);
        if (s.stage != lastStage) {
            ResetGameState(2);
            gStage.stage = s.stage;
            SetUpStage(s.stage);
            lastStage = s.stage;
        }
        const EnemyPool& e = gGame.enemies;
        EXPECT_EQ(e.type[s.slot], s.kind);
        EXPECT_EQ(e.group[s.slot], s.group);
        EXPECT_EQ(e.role[s.slot], s.role);
        EXPECT_DOUBLE_EQ(e.x[s.slot], s.x);
        EXPECT_DOUBLE_EQ(e.y[s.slot], s.y);
    }
}

TEST_F(EnemySetUpTest, KindsTakeTheirCreationValues) {
    struct Kind {
        int kind, stage, difficulty;
        int type, hitPoints, score, image, halfWidth, halfHeight;
        double hitHalfWidth, hitHalfHeight, speed;
        int drawMode, deathEffect;
    };
    // Minions scale with difficulty d: kind 1 has 5 * d hit points, 30 * d score and speed d * 0.1
    // + 0.9, so d = 2 gives 10, 60 and 1.1. The larger kinds' hit points change with stage and
    // difficulty, for example 400 against 2400 for kind 101.
    const Kind kinds[] = {
        {1, 1, 1, 1, 5, 30, 2041, 16, 24, 8, 8, 1 * 0.1 + 0.9, 1, 3},
        {1, 4, 2, 1, 10, 60, 2041, 16, 24, 8, 8, 2 * 0.1 + 0.9, 1, 3},
        {1, 7, 3, 1, 15, 90, 2041, 16, 24, 8, 8, 3 * 0.1 + 0.9, 1, 3},
        {2, 1, 2, 1, 15, 100, 2021, 16, 24, 8, 8, 2 * 0.1 + 1.4, 1, 3},
        {3, 1, 3, 1, 40, 300, 2041, 16, 24, 8, 8, 3 * 0.1 + 0.5, 1, 3},
        {101, 1, 1, 101, 400, 1000, 3001, 64, 64, 64, 64, 0, 0, 1},
        {101, 7, 3, 101, 2400, 1000, 3001, 64, 64, 64, 64, 0, 0, 1},
        {102, 1, 1, 102, 10200, 1000, 3002, 16, 24, 16, 24, 0, 0, 1},
        {102, 5, 2, 102, 10300, 1000, 3002, 16, 24, 16, 24, 0, 0, 1},
        {102, 1, 3, 102, 10400, 1000, 3002, 16, 24, 16, 24, 0, 0, 1},
        {103, 1, 1, 103, 500, 1000, 3004, 32, 32, 32, 32, 0, 0, 1},
        {103, 7, 3, 103, 2500, 1000, 3004, 32, 32, 32, 32, 0, 0, 1},
        {104, 3, 2, 104, 200000, 1000, 3005, 32, 32, 32, 32, 0, 0, 1},
        {105, 1, 1, 105, 1100, 1000, 3006, 32, 48, 24, 32, 0, 0, 1},
        {105, 7, 3, 105, 3100, 1000, 3006, 32, 48, 24, 32, 0, 0, 1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " S" << k.stage << " D" << k.difficulty);
        ResetGameState(2);
        gStage.stage = k.stage;
        gStage.difficulty = k.difficulty;
        // Group 7 and role 2 come from the arguments, not from the kind, as the checks below
        // confirm.
        SpawnEnemyKind(640.0, 480.0, 7, 2, k.kind);
        ASSERT_EQ(gGame.enemies.count, 1);
        const EnemyPool& e = gGame.enemies;
        EXPECT_EQ(e.type[0], k.type);
        EXPECT_EQ(e.hitPoints[0], k.hitPoints);
        EXPECT_EQ(e.scoreValue[0], k.score);
        EXPECT_EQ(e.image[0], k.image);
        EXPECT_EQ(e.halfWidth[0], k.halfWidth);
        EXPECT_EQ(e.halfHeight[0], k.halfHeight);
        EXPECT_DOUBLE_EQ(e.hitHalfWidth[0], k.hitHalfWidth);
        EXPECT_DOUBLE_EQ(e.hitHalfHeight[0], k.hitHalfHeight);
        EXPECT_EQ(e.speed[0], k.speed);
        EXPECT_EQ(e.drawMode[0], k.drawMode);
        EXPECT_EQ(e.deathEffect[0], k.deathEffect);
        EXPECT_EQ(e.group[0], 7);
        EXPECT_EQ(e.role[0], 2);
        EXPECT_DOUBLE_EQ(e.x[0], 640.0);
        // Every kind listed gets death sound 21 and starts enabled.
        EXPECT_EQ(e.deathSound[0], 21);
        EXPECT_EQ(e.disabled[0], 0);
    }
}

TEST_F(EnemySetUpTest, UnknownKindsAndStagesDoNothing) {
    // These kinds lie around the known ranges 1..3 and 101..105; none of them may take a slot.
    for (int kind : {0, 4, 100, 106, -1, 201}) SpawnEnemyKind(100.0, 100.0, 0, 0, kind);
    EXPECT_EQ(gGame.enemies.count, 0);

    gGame.player.x = 11.0;
    CameraX = 12.0;
    // Stages outside 1..7 have no table; SetUpStage must then leave the pools, the player and the
    // camera as they were.
    for (int stage : {0, 8, -1}) {
        SetUpStage(stage);
        EXPECT_EQ(StageSetUpFor(stage), nullptr);
    }
    EXPECT_EQ(gGame.enemies.count, 0);
    EXPECT_DOUBLE_EQ(gGame.player.x, 11.0);
    EXPECT_DOUBLE_EQ(CameraX, 12.0);
    // A real set-up writes its map file into "Map", so an empty folder shows that none ran.
    EXPECT_TRUE(fs::is_empty("Map")) << "no map was loaded";
}

TEST_F(EnemySetUpTest, SurvivorsKeepTheirPlaces) {
    // A minion standing where stage 1's first guard goes: that placement is refused, the rest come.
    SpawnEnemyKind(1264.0, 1624.0, 0, 0, 1);
    // The minion keeps slot 0, so placements start at slot 1. The one it overlaps is skipped, and
    // the placement after it moves up into slot 2.
    SetUpStage(1);
    EXPECT_EQ(gGame.enemies.count, 1 + 33);
    EXPECT_EQ(gGame.enemies.type[0], 1);
    EXPECT_EQ(gGame.enemies.type[1], 101);
    EXPECT_EQ(gGame.enemies.type[2], 102);
    EXPECT_DOUBLE_EQ(gGame.enemies.x[2], 1424.0);
    // Set-ups place objects only; walls come from elsewhere.
    EXPECT_EQ(gGame.walls.count, 0) << "the set-up builds no walls";
}

} // namespace
