// The contact grids change how fast a frame's contacts are found, never what is found: a crowded,
// seeded stage replayed with the grids and with plain scans of the whole pools stays the same, byte for
// byte, frame after frame. Kills free low slots that spawners refill during the enemy pass, guards
// break, groups fall together, and minions are born beyond the area the grid was built over; in a
// second scene fast minions throng the player and keep running into each other. Queries made during
// a pass hand over their candidates in slot order, however enemies are created, removed and moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/box_overlap.h"
#include "game/collisions.h"
#include "game/contact_grid.h"
#include "game/enemies.h"
#include "game/enemy_setups.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/map_file.h"
#include "game/player.h"
#include "game/random_numbers.h"
#include "game/stage_scene.h"
#include "game/world_snapshot.h"
#include "tests/support/headless_game_test.h"
#include "tests/support/world_setup.h"

namespace {

// How long a replay runs, and the bursts of shots fired into the crowd.
struct Schedule {
    int frames;
    int shotsPerBurst;
    int framesPerBurst;
};
constexpr Schedule kCrowdSchedule{400, 12, 1};
constexpr Schedule kThrongSchedule{240, 1, 4}; // kills free slots while the throng stays dense

std::uint64_t Fnv(std::uint64_t h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::uint64_t WorldHash() {
    std::uint64_t h = 14695981039346656037ull;
    h = Fnv(h, &gGame, sizeof gGame);
    h = Fnv(h, &gStage, sizeof gStage);
    h = Fnv(h, &CharacterTable, sizeof CharacterTable);
    h = Fnv(h, &CameraX, sizeof CameraX);
    return Fnv(h, &CameraY, sizeof CameraY);
}

std::string Listed(const SlotList& list) {
    std::ostringstream out;
    for (int k = 0; k < list.count; ++k) out << (k ? " " : "") << list.slots[k];
    return out.str();
}

// What every query made during a pass owes its caller, for hit boxes and for sprite boxes alike: slots
// in strictly ascending order, so each comes once and in the order a scan meets them, and among them
// every enemy in use that the scan of the whole pool finds overlapping the query box. Returns how many
// enemies the scan found, so a caller can tell its queries met something.
int ExpectQueryCoversTheScan(double x, double y, double hw, double hh, const std::string& where) {
    const EnemyPool& e = gGame.enemies;
    int found = 0;
    for (bool sprite : {false, true}) {
        const SlotList got = sprite ? EnemySpriteCandidates(x, y, hw, hh) : EnemyCandidates(x, y, hw, hh);
        const std::string kind = sprite ? "sprite query " : "hit query ";
        const std::string context = kind + where + ", got: " + Listed(got);
        EXPECT_GE(got.count, 0) << context;
        const std::vector<int> slots(got.slots, got.slots + std::max(got.count, 0));
        EXPECT_TRUE(std::adjacent_find(slots.begin(), slots.end(), std::greater_equal<int>()) == slots.end())
            << context;
        for (int i = 0; i <= e.highWater; ++i) {
            if (e.active[i] != 1) continue;
            const double bw = sprite ? e.halfWidth[i] : e.hitHalfWidth[i];
            const double bh = sprite ? e.halfHeight[i] : e.hitHalfHeight[i];
            if (!BoxesOverlap(x, y, hw, hh, e.x[i], e.y[i], bw, bh)) continue;
            ++found;
            EXPECT_NE(std::find(slots.begin(), slots.end(), i), slots.end())
                << context << "; slot " << i << " left out";
        }
    }
    return found;
}

class ContactGridTest : public HeadlessGameTest {
  protected:
    void TearDown() override { SetContactGridsInUse(true); }

    // Stage 2 at difficulty 3 (the shortest spawn period) with empty pools and the player at the
    // camera, ready for a seeded crowd.
    static void EnterEmptyStage(unsigned seed) {
        ResetToNewGameInStageScene();
        gStage.difficulty = 3;
        gStage.stage = 2;
        EnterStage();
        ResetGameState(2);
        SeedRandomNumbers(seed);
        gGame.player.x = CameraX;
        gGame.player.y = CameraY;
    }

    // Stage 2, its pools replaced by a seeded crowd spread over and around the view.
    static void FillCrowdedStage(unsigned seed) {
        EnterEmptyStage(seed);
        std::mt19937 rng(seed);
        auto uniform = [&rng](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(rng);
        };
        const double cx = CameraX;
        const double cy = CameraY;
        // Walls of every size, both kinds, strewn over and around the view.
        for (int i = 0; i < 200; ++i) {
            int code = static_cast<int>(rng() % 17);
            if (code >= 7 && code <= 9) code -= 7;
            PlaceWallBySizeCode(cx + uniform(-1000.0, 1000.0), cy + uniform(-900.0, 900.0), 1 + i % 2, code);
        }
        // Spawners and guards, some of them leaders of a group, then minions wherever there is room.
        for (int i = 0; i < 60; ++i) {
            const int kind = i % 3 == 0 ? 102 : 101;
            const int group = 1 + i % 6;
            const int role = i % 7 == 0 ? 1 : (i % 11 == 0 ? 2 : 0);
            SpawnEnemyKind(cx + uniform(-450.0, 450.0), cy + uniform(-450.0, 450.0), group, role, kind);
        }
        for (int i = 0; i < 2000 && gGame.enemies.count < 400; ++i)
            SpawnEnemyKind(cx + uniform(-420.0, 420.0), cy + uniform(-520.0, 520.0), 1 + i % 6, 0, 1 + i % 3);
        for (int i = 0; i < 1500; ++i)
            AddEnemyBullet({10 + i % 2 * 5, 1011 + i % 2, static_cast<int>(rng() % 360), uniform(0.0, 2.5),
                            cx + uniform(-360.0, 360.0), cy + uniform(-280.0, 280.0), 3.0, 3.0, 32.0, 32.0});
    }

    // Stage 2 with a fenced arena around the player, a few small walls in it, and 300 minions packed
    // inside, many times faster than any kind (6 to 20 pixels a frame), half of them already
    // wandering each its own way; then 40 guards in the slots above the minions, so that every spawn
    // place they try is looked at after the minions have stepped. Minions keep stepping into cells
    // they were not in when the update began, head on into each other and into the guards' places.
    static void FillMinionThrong(unsigned seed) {
        EnterEmptyStage(seed);
        std::mt19937 rng(seed);
        auto uniform = [&rng](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(rng);
        };
        const double cx = CameraX;
        const double cy = CameraY;
        constexpr double kFence = 300.0;
        constexpr double kArena = 270.0;
        for (double t = -kFence; t < kFence; t += 32.0) {
            WallAt(cx + t, cy - kFence, 32.0, 32.0, 1);
            WallAt(cx + t + 32.0, cy + kFence, 32.0, 32.0, 1);
            WallAt(cx - kFence, cy + t + 32.0, 32.0, 32.0, 1);
            WallAt(cx + kFence, cy + t, 32.0, 32.0, 1);
        }
        for (int i = 0; i < 15; ++i) {
            const double x = cx + uniform(-kArena, kArena);
            const double y = cy + uniform(-kArena, kArena);
            if (std::fabs(x - cx) < 48.0 && std::fabs(y - cy) < 48.0) continue; // the player's room
            PlaceWallBySizeCode(x, y, 1 + i % 2, static_cast<int>(rng() % 7));
        }
        // The guards' places are chosen first and kept free of minions.
        std::vector<std::pair<double, double>> guards;
        for (int i = 0; i < 40; ++i)
            guards.emplace_back(cx + uniform(-kArena, kArena), cy + uniform(-kArena, kArena));
        auto nearGuard = [&guards](double x, double y) {
            for (const auto& g : guards)
                if (std::fabs(x - g.first) < 24.0 && std::fabs(y - g.second) < 32.0) return true;
            return false;
        };
        EnemyPool& e = gGame.enemies;
        for (int i = 0; i < 3000 && e.count < 300; ++i) {
            const double x = cx + uniform(-kArena, kArena);
            const double y = cy + uniform(-kArena, kArena);
            const int slot = nearGuard(x, y) ? -1 : SpawnEnemyAt(1 + i % 3, x, y);
            if (slot < 0) continue;
            e.speed[slot] = uniform(6.0, 20.0);
            if (rng() % 2 == 0) {
                e.behaviourState[slot] = 2;
                e.moveAngle[slot] = static_cast<int>(rng() % 360);
            }
            e.stateTimer[slot] = static_cast<int>(rng() % 120);
        }
        for (size_t i = 0; i < guards.size(); ++i)
            SpawnEnemyAt(102, guards[i].first, guards[i].second, 1 + static_cast<int>(i % 3));
    }

    // Minion steps of the last update that lost a component to something in their way: a chase or
    // wander heading is almost never exactly along an axis.
    static int BlockedMinions() {
        const EnemyPool& e = gGame.enemies;
        int blocked = 0;
        for (int i = 0; i <= e.highWater; ++i)
            blocked += e.active[i] == 1 && e.type[i] == 1 && (e.vx[i] == 0.0 || e.vy[i] == 0.0);
        return blocked;
    }

    // One frame's update, then the player's next step and a fresh burst of shots when one is due, all
    // drawn from the frame number so that both runs get the same.
    static void RunFrame(int frame, const Schedule& schedule) {
        for (int id = 1; id <= 8; ++id) CharacterTable.hitPoints[id] = 100;
        UpdateStageWorld();
        gGame.player.vx = 0.0;
        gGame.player.vy = 0.0;
        MovePlayerAxis(1 + (frame / 25) % 4);
        if (frame % 40 < 20) MovePlayerAxis(1 + (frame / 10) % 4);
        std::mt19937 rng(static_cast<unsigned>(frame));
        const int shots = frame % schedule.framesPerBurst == 0 ? schedule.shotsPerBurst : 0;
        for (int i = 0; i < shots; ++i) {
            const int angle = static_cast<int>(rng() % 360);
            const int damage = 10 + static_cast<int>(rng() % 200);
            AddPlayerShot({1, 1, gGame.player.x, gGame.player.y, 1001, damage, 4.0 + rng() % 8, angle, angle,
                           i % 5 == 0 ? 1 : 0, 32, 4});
        }
    }

    struct Run {
        std::vector<std::uint64_t> hashes; // the world after every frame
        int enemiesBorn = 0;               // in a slot that was free the frame before
        int bornBelowOthers = 0;           // of those, in a slot below an enemy that lived on
        int enemiesGone = 0;
        int blockedSteps = 0;
    };

    static Run Replay(const WorldSnapshot& start, unsigned seed, bool grids, const Schedule& schedule,
                      WorldSnapshot* end) {
        SetContactGridsInUse(grids);
        RestoreWorld(start);
        SeedRandomNumbers(seed);
        Run run;
        std::vector<int> wasActive(gGame.enemies.active, gGame.enemies.active + kEnemySlots);
        for (int frame = 0; frame < schedule.frames; ++frame) {
            RunFrame(frame, schedule);
            run.hashes.push_back(WorldHash());
            run.blockedSteps += BlockedMinions();
            const EnemyPool& e = gGame.enemies;
            for (int i = 0; i < kEnemySlots; ++i) {
                if (wasActive[i] != 1 && e.active[i] == 1) {
                    ++run.enemiesBorn;
                    if (i < e.highWater && wasActive[e.highWater] == 1) ++run.bornBelowOthers;
                }
                if (wasActive[i] == 1 && e.active[i] != 1) ++run.enemiesGone;
                wasActive[i] = e.active[i];
            }
        }
        SaveWorld(end);
        return run;
    }

    static void ExpectSameRuns(unsigned seed, const Run& grid, const Run& scan,
                               const WorldSnapshot& withGrids, const WorldSnapshot& withScans) {
        ASSERT_EQ(grid.hashes.size(), scan.hashes.size());
        for (size_t frame = 0; frame < grid.hashes.size(); ++frame)
            ASSERT_EQ(grid.hashes[frame], scan.hashes[frame])
                << "seed " << seed << ": the runs part at frame " << frame;
        const GameState& g = withGrids.game;
        const GameState& s = withScans.game;
        EXPECT_EQ(std::memcmp(&g.enemies, &s.enemies, sizeof g.enemies), 0);
        EXPECT_EQ(std::memcmp(&g.shots, &s.shots, sizeof g.shots), 0);
        EXPECT_EQ(std::memcmp(&g.enemyBullets, &s.enemyBullets, sizeof g.enemyBullets), 0);
        EXPECT_EQ(std::memcmp(&g.effects, &s.effects, sizeof g.effects), 0);
        EXPECT_EQ(std::memcmp(&g.player, &s.player, sizeof g.player), 0);
    }
};

TEST_F(ContactGridTest, CrowdedStagePlaysTheSameWithGridsAsWithScans) {
    static WorldSnapshot start, withGrids, withScans;
    for (unsigned seed : {7u, 2024u}) {
        FillCrowdedStage(seed);
        SaveWorld(&start);
        ASSERT_EQ(gGame.walls.count, 200);
        ASSERT_GE(gGame.enemies.count, 400);

        const Run grid = Replay(start, seed, true, kCrowdSchedule, &withGrids);
        const Run scan = Replay(start, seed, false, kCrowdSchedule, &withScans);
        ExpectSameRuns(seed, grid, scan, withGrids, withScans);

        // The run did what it is here for: enemies fell and were born again, some in freed low slots
        // during the pass, and groups and guards were hit.
        const GameState& g = withGrids.game;
        EXPECT_GT(grid.enemiesGone, 50) << "seed " << seed;
        EXPECT_GT(grid.enemiesBorn, 50) << "seed " << seed;
        EXPECT_GT(grid.bornBelowOthers, 10) << "seed " << seed;
        int broken = 0;
        for (int i = 0; i < kEnemySlots; ++i)
            broken +=
                g.enemies.active[i] == 1 && g.enemies.type[i] == 102 && g.enemies.behaviourState[i] == 2;
        RecordProperty("broken_guards_seed_" + std::to_string(seed), broken);
        RecordProperty("enemies_born_seed_" + std::to_string(seed), grid.enemiesBorn);
    }
}

// Every minion of the throng moves several pixels in each update, and many of them are stopped by
// another minion that has already taken its own step in the same update, often out of the cells it
// was filed in when the update began.
TEST_F(ContactGridTest, ThrongOfFastMinionsPlaysTheSameWithGridsAsWithScans) {
    static WorldSnapshot start, withGrids, withScans;
    for (unsigned seed : {11u, 4242u}) {
        FillMinionThrong(seed);
        SaveWorld(&start);
        ASSERT_EQ(gGame.enemies.type[gGame.enemies.highWater], 102);
        ASSERT_GE(gGame.enemies.count, 320);
        ASSERT_GE(gGame.walls.count, 80);

        const Run grid = Replay(start, seed, true, kThrongSchedule, &withGrids);
        const Run scan = Replay(start, seed, false, kThrongSchedule, &withScans);
        ExpectSameRuns(seed, grid, scan, withGrids, withScans);

        // The throng stayed a throng, a large share of its minions held up in every update, and the
        // guards found places for new ones among them.
        EXPECT_GT(grid.blockedSteps, kThrongSchedule.frames * 150) << "seed " << seed;
        EXPECT_GT(grid.enemiesBorn, 20) << "seed " << seed;
        EXPECT_GT(withGrids.game.enemies.count, 200) << "seed " << seed;
        RecordProperty("blocked_steps_seed_" + std::to_string(seed), grid.blockedSteps);
        RecordProperty("enemies_born_seed_" + std::to_string(seed), grid.enemiesBorn);
        RecordProperty("enemies_gone_seed_" + std::to_string(seed), grid.enemiesGone);
    }
}

// Enemies created during a pass go on the side list that every query visits; in whatever order their
// slots come free, each query hands them over in slot order and once each, also where no enemy stood
// when the grid was built (a query there gets the side list alone).
struct PoolStep {
    int remove;   // a slot to free, or -1 to create a minion at (x, y)
    double x, y;  // where the minion goes
    int expected; // the slot it must land in
};
struct PassCase {
    const char* name;
    std::vector<PoolStep> before, during;
};

TEST_F(ContactGridTest, EnemiesCreatedDuringAPassComeInSlotOrder) {
    const std::vector<PassCase> cases = {
        {"slots 2 then 1, beside one filed in slot 1",
         {{-1, 1000.0, 1000.0, 0}, {-1, 1040.0, 1000.0, 1}, {0, 0.0, 0.0, 0}},
         {{-1, 3000.0, 3000.0, 0}, {-1, 3040.0, 3000.0, 2}, {1, 0.0, 0.0, 0}, {-1, 3080.0, 3000.0, 1}}},
        {"a slot freed and taken again during the pass, none filed",
         {},
         {{-1, 3000.0, 3000.0, 0},
          {-1, 3040.0, 3000.0, 1},
          {-1, 3080.0, 3000.0, 2},
          {1, 0.0, 0.0, 0},
          {-1, 3040.0, 3000.0, 1}}},
        {"freed slots among filed ones taken again in reverse",
         {{-1, 1000.0, 1000.0, 0}, {-1, 1040.0, 1000.0, 1}, {-1, 1080.0, 1000.0, 2}, {-1, 1120.0, 1000.0, 3}},
         {{2, 0.0, 0.0, 0}, {-1, 1080.0, 1020.0, 2}, {1, 0.0, 0.0, 0}, {-1, 1040.0, 1020.0, 1}}},
    };
    // Around the new minions, on each of them, over everything, and far from everything.
    const double queries[][4] = {{3040.0, 3000.0, 60.0, 20.0},     {3000.0, 3000.0, 1.0, 1.0},
                                 {3080.0, 3000.0, 4.0, 4.0},       {1060.0, 1010.0, 30.0, 30.0},
                                 {2000.0, 2000.0, 1200.0, 1200.0}, {9000.0, 9000.0, 4.0, 4.0}};
    auto apply = [](const std::vector<PoolStep>& steps, const char* name) {
        for (const PoolStep& step : steps) {
            if (step.remove >= 0) {
                RemoveFromPool(kEnemyPoolNo, step.remove);
            } else {
                ASSERT_EQ(SpawnEnemyAt(1, step.x, step.y), step.expected) << name;
            }
        }
    };
    for (const PassCase& c : cases) {
        ResetGameState(2);
        apply(c.before, c.name);
        BeginEnemyGridPass(EnemyGridUse::kMoving);
        apply(c.during, c.name);
        for (const auto& q : queries)
            ExpectQueryCoversTheScan(q[0], q[1], q[2], q[3],
                                     std::string(c.name) + " at " + std::to_string(q[0]));
        EndEnemyGridPass();
    }
}

// A list handed out stays as it was while its caller reads it, whatever the caller creates or moves
// meanwhile. Minions born during the pass in slots 2 and 3 make the side list, which is all that a
// query far from every filed box gets; after the first slot is read, a minion is born in a freed
// lower slot, or a lower one steps out of its filed box, and both go on the side list.
TEST_F(ContactGridTest, HandedOutListHoldsStillWhileItIsRead) {
    struct Change {
        const char* what;
        void (*make)();
    } changes[] = {
        {"a minion born in freed slot 0",
         [] {
             RemoveFromPool(kEnemyPoolNo, 0);
             ASSERT_EQ(SpawnEnemyAt(1, 5000.0, 5000.0), 0);
         }},
        {"the minion in slot 1 refiled 900 pixels on",
         [] {
             gGame.enemies.x[1] += 900.0;
             NoteEnemyMoved(1);
         }},
    };
    struct Query {
        const char* where;
        double x, y, hw, hh;
        const char* handedOut;
    } queries[] = {
        {"far from every filed box", 9000.0, 9000.0, 4.0, 4.0, "2 3"},
        {"over the minions born during the pass, far from every filed box", 3020.0, 3000.0, 40.0, 4.0, "2 3"},
        {"over the minion in slot 0", 1000.0, 1000.0, 1.0, 1.0, "0 2 3"},
        {"over every minion", 2000.0, 2000.0, 1200.0, 1200.0, "0 1 2 3"},
    };
    for (const Change& change : changes) {
        for (const Query& q : queries) {
            for (bool sprite : {false, true}) {
                SCOPED_TRACE(std::string(change.what) + ", " + q.where + (sprite ? ", sprite query" : ""));
                ResetGameState(2);
                ASSERT_EQ(SpawnEnemyAt(1, 1000.0, 1000.0), 0);
                ASSERT_EQ(SpawnEnemyAt(1, 1040.0, 1000.0), 1);
                BeginEnemyGridPass(EnemyGridUse::kMoving);
                ASSERT_EQ(SpawnEnemyAt(1, 3000.0, 3000.0), 2);
                ASSERT_EQ(SpawnEnemyAt(1, 3040.0, 3000.0), 3);
                const SlotList list = sprite ? EnemySpriteCandidates(q.x, q.y, q.hw, q.hh)
                                             : EnemyCandidates(q.x, q.y, q.hw, q.hh);
                std::ostringstream read;
                for (int k = 0; k < list.count; ++k) {
                    read << (k ? " " : "") << list.slots[k];
                    if (k == 0) change.make();
                }
                EXPECT_EQ(read.str(), q.handedOut);
                EndEnemyGridPass();
            }
        }
    }
}

// However far an enemy is moved during a pass, once the mover has told the grid, every query finds it
// where it now stands, in slot order among its new neighbours.
TEST_F(ContactGridTest, EnemyMovedFarDuringAPassIsFoundWhereItNowStands) {
    ResetGameState(2);
    // Two blocks of minions 900 pixels apart, with three gaps in the second for minions of the first.
    int first[5][6];
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
            first[row][col] = SpawnEnemyAt(1 + col % 3, 1000.0 + 40.0 * col, 1000.0 + 40.0 * row);
            ASSERT_GE(first[row][col], 0);
            if (row == 2 && col % 2 == 1) continue;
            ASSERT_GE(SpawnEnemyAt(1, 1900.0 + 40.0 * col, 1900.0 + 40.0 * row), 0);
        }
    }
    EnemyPool& e = gGame.enemies;
    struct Move {
        int slot;
        double x, y;
    };
    // Three into the gaps, some 900 pixels across and 800 to 1000 down, and one a world away.
    const Move moves[] = {{first[0][1], 1940.0, 1980.0},
                          {first[2][3], 2020.0, 1980.0},
                          {first[4][5], 2100.0, 1980.0},
                          {first[1][1], 1e12, -1e12}};
    BeginEnemyGridPass(EnemyGridUse::kMoving);
    for (const Move& m : moves) {
        e.x[m.slot] = m.x;
        e.y[m.slot] = m.y;
        NoteEnemyMoved(m.slot);
    }
    // Shot-sized queries over both blocks, the old places included, then one box over each new place.
    int met = 0;
    for (double y = 960.0; y <= 2100.0; y += 12.0)
        for (double x = 960.0; x <= 2140.0; x += 12.0)
            met += ExpectQueryCoversTheScan(x, y, 4.0, 4.0,
                                            "at " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_GT(met, 500);
    for (const Move& m : moves) {
        const std::string where = "slot " + std::to_string(m.slot) + " where it went";
        EXPECT_GT(ExpectQueryCoversTheScan(e.x[m.slot], e.y[m.slot], 2.0, 2.0, where), 0) << where;
    }
    EndEnemyGridPass();
}

// The update itself: a minion with a step of 900 pixels lands beside another minion, which comes
// after it in the same update and must be stopped by it with the grids as with the scans.
TEST_F(ContactGridTest, MinionThatStepped900PixelsBlocksALaterMinion) {
    for (bool grids : {true, false}) {
        SetContactGridsInUse(grids);
        ResetGameState(2);
        gStage.freezeFlag = 0;
        gStage.activityRangeX = 400;
        gStage.activityRangeY = 500;
        CameraX = 1000.0;
        CameraY = 1050.0;
        gGame.player.x = 1000.0;
        gGame.player.y = 3000.0;
        const int jumper = SpawnEnemyAt(1, 1000.0, 600.0);
        const int walker = SpawnEnemyAt(1, 1000.0, 1484.0);
        ASSERT_EQ(jumper, 0);
        ASSERT_EQ(walker, 1);
        gGame.enemies.speed[jumper] = 900.0;
        gGame.enemies.speed[walker] = 1.0;
        UpdateEnemies();
        // Straight down to 1500, its box touching the walker's; the walker's step down would overlap it.
        EXPECT_DOUBLE_EQ(gGame.enemies.y[jumper], 1500.0) << "grids " << grids;
        EXPECT_DOUBLE_EQ(gGame.enemies.y[walker], 1484.0) << "grids " << grids;
        EXPECT_EQ(gGame.enemies.vy[walker], 0.0) << "grids " << grids;
    }
}

// Boxes far apart land in different cells; a query spanning them still meets them in slot order.
TEST_F(ContactGridTest, ShotSpanningManyCellsHitsTheLowestSlotFirst) {
    for (bool grids : {true, false}) {
        SetContactGridsInUse(grids);
        ResetGameState(2);
        const int low = SpawnEnemyAt(1, 1300.0, 1200.0);
        const int high = SpawnEnemyAt(1, 1100.0, 1000.0);
        ASSERT_LT(low, high);
        // One wide shot over both: the lower slot, lower right, takes the hit and uses the shot up.
        AddPlayerShot({1, 1, 1200.0, 1100.0, 1001, 1, 0.0, 0, 0, 0, 32, 120});
        gGame.enemies.hitPoints[low] = 100;
        gGame.enemies.hitPoints[high] = 100;
        ResolveCollisions();
        EXPECT_EQ(gGame.enemies.hitPoints[low], 99) << "grids " << grids;
        EXPECT_EQ(gGame.enemies.hitPoints[high], 100) << "grids " << grids;
        EXPECT_EQ(gGame.shots.count, 0);
    }
}

// Absurd places and sizes (no stage makes them) still give the scan's answer: walls a world apart, a
// wall of infinite size, shots with no finite position.
TEST_F(ContactGridTest, FarAndEndlessBoxesGiveTheScansAnswer) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    static ShotPool reference;
    for (bool grids : {false, true}) {
        SetContactGridsInUse(grids);
        ResetGameState(2);
        gGame.player.x = gGame.player.y = -5000.0;
        AddWall(-1.7e308, -1.7e308, 64.0, 64.0, 1, 3901);
        AddWall(1.7e308, 1.7e308, 64.0, 64.0, 1, 3901);
        AddWall(100.0, 100.0, 32.0, 32.0, 1, 3901);
        AddWall(5000.0, 5000.0, inf, 32.0, 1, 3901);
        const double places[][2] = {{116.0, 116.0}, {1.7e308, 1.7e308}, {-1.7e308, -1.7e308}, {9e300, 5010.0},
                                    {nan, 116.0},   {inf, 116.0},       {300.0, 300.0},       {1e17, 1e17}};
        for (const auto& p : places) AddPlayerShot({1, 1, p[0], p[1], 1001, 10, 0.0, 0, 0, 0, 32, 4});
        ResolveCollisions();
        if (!grids) {
            reference = gGame.shots;
            EXPECT_EQ(reference.count, 5); // the scan's own answer: three of them meet a wall
        } else {
            EXPECT_EQ(std::memcmp(&gGame.shots, &reference, sizeof reference), 0);
        }
    }
}

} // namespace
