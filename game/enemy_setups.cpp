// The catalogue of enemy kinds and the placements of the seven stages.
#include "game/enemy_setups.h"

#include "game/frame.h"
#include "game/game_numbers.h"
#include "game/game_state.h"
#include "game/map_file.h"

namespace {

using Placement = StagePlacement;

// Placements in creation order: kind, group, centre x, centre y.
// Stage 1.
constexpr Placement kStage1[] = {
    {101, 1, 1280, 1536},   {102, 1, 1264, 1624},   {102, 1, 1424, 1560},   {101, 2, 1920, 1568},
    {102, 2, 1712, 1496},   {102, 2, 1680, 1592},   {103, 101, 1696, 1248}, {104, 101, 1568, 1184},
    {101, 3, 1472, 608},    {102, 3, 1168, 824},    {102, 3, 1648, 632},    {102, 3, 2064, 792},
    {101, 4, 2496, 1280},   {102, 4, 2192, 1112},   {102, 4, 2224, 1592},   {102, 4, 2800, 1720},
    {103, 102, 2656, 2176}, {104, 102, 3040, 1792}, {101, 5, 2496, 2080},   {102, 5, 2448, 1880},
    {102, 5, 2544, 1912},   {101, 6, 2848, 2080},   {102, 6, 2864, 1912},   {102, 6, 2768, 1976},
    {101, 7, 3616, 1472},   {102, 7, 3344, 1976},   {102, 7, 3568, 2136},   {102, 7, 3376, 1400},
    {102, 7, 3888, 1400},   {102, 7, 3440, 1144},   {102, 7, 3888, 1144},   {102, 8, 3472, 824},
    {102, 8, 3856, 824},    {105, 999, 3648, 784},
};
// Stage 2.
constexpr Placement kStage2[] = {
    {101, 1, 2688, 1760}, {102, 1, 1712, 2264},   {102, 1, 2096, 2296},   {102, 1, 1552, 1848},
    {102, 1, 1872, 1496}, {102, 1, 2480, 1688},   {102, 1, 2544, 1848},   {102, 1, 1296, 2008},
    {102, 1, 944, 1944},  {103, 101, 1024, 1440}, {104, 101, 2272, 1376}, {101, 2, 864, 1568},
    {102, 2, 976, 1496},  {102, 2, 1104, 1528},   {101, 3, 2560, 960},    {102, 3, 2256, 1560},
    {102, 3, 2352, 952},  {102, 3, 2096, 312},    {101, 4, 2016, 960},    {102, 4, 2224, 760},
    {102, 4, 2032, 312},  {101, 5, 2016, 608},    {102, 5, 2192, 472},    {102, 5, 2384, 472},
    {102, 5, 1968, 312},  {101, 6, 2560, 608},    {102, 6, 1424, 920},    {102, 6, 1424, 1016},
    {102, 6, 1264, 728},  {102, 6, 752, 728},     {102, 6, 656, 952},     {101, 7, 896, 672},
    {102, 7, 816, 856},   {102, 7, 912, 760},     {101, 8, 1120, 672},    {102, 8, 1200, 888},
    {102, 8, 1232, 1016}, {105, 999, 992, 464},
};
// Stage 3.
constexpr Placement kStage3[] = {
    {101, 1, 3968, 1248},   {102, 1, 3632, 1240},   {102, 1, 3728, 1368},   {102, 1, 3792, 1496},
    {102, 1, 3760, 1816},   {102, 1, 3856, 1816},   {102, 1, 3504, 2456},   {102, 1, 2800, 2680},
    {102, 1, 2896, 2776},   {101, 2, 3488, 960},    {102, 2, 3344, 952},    {102, 2, 3056, 888},
    {102, 2, 3184, 888},    {102, 2, 2032, 1112},   {101, 3, 2432, 960},    {102, 0, 1040, 1880},
    {102, 0, 1168, 1880},   {102, 0, 1840, 504},    {102, 0, 1808, 696},    {102, 0, 2288, 600},
    {102, 0, 2288, 696},    {103, 101, 3584, 1152}, {104, 101, 2656, 2176}, {103, 102, 2016, 512},
    {104, 102, 1376, 1184}, {101, 4, 1504, 1248},   {102, 4, 1136, 1272},   {102, 4, 1488, 1400},
    {102, 4, 912, 1496},    {102, 4, 944, 1816},    {102, 4, 1392, 1976},   {102, 4, 1136, 2168},
    {103, 103, 1120, 1120}, {104, 103, 1152, 2656}, {101, 5, 960, 2464},    {102, 5, 816, 2776},
    {102, 5, 1072, 2776},   {102, 5, 1552, 2424},   {102, 5, 1712, 2744},   {101, 6, 896, 3200},
    {102, 6, 816, 3064},    {102, 6, 1008, 3064},   {102, 6, 1680, 2744},   {102, 6, 1872, 2744},
    {103, 104, 1760, 2784}, {104, 104, 2144, 2688}, {105, 999, 2656, 2032},
};
// Stage 4.
constexpr Placement kStage4[] = {
    {101, 1, 1248, 3040},  {102, 1, 1552, 2936},   {102, 1, 1648, 2936},  {102, 1, 1104, 3192},
    {101, 2, 1856, 2784},  {102, 2, 2160, 2840},   {102, 2, 1648, 2744},  {102, 2, 1552, 2744},
    {101, 3, 1600, 2432},  {102, 3, 1424, 2424},   {102, 3, 1808, 2424},  {102, 3, 1072, 2264},
    {102, 3, 1168, 2200},  {101, 4, 1472, 1984},   {102, 4, 1072, 1784},  {102, 4, 1232, 1688},
    {102, 4, 1328, 1656},  {101, 5, 1728, 1984},   {102, 5, 2128, 2008},  {102, 5, 1872, 1752},
    {102, 5, 1936, 1624},  {101, 6, 1600, 1248},   {102, 6, 1424, 1368},  {102, 6, 1552, 1432},
    {102, 6, 1680, 1432},  {102, 6, 1808, 1368},   {102, 1, 1136, 1144},  {102, 2, 1200, 1144},
    {102, 3, 1264, 1144},  {102, 4, 1808, 1144},   {102, 5, 1872, 1144},  {102, 6, 1936, 1144},
    {103, 101, 1280, 992}, {104, 101, 1600, 1024}, {103, 102, 1920, 992}, {104, 102, 1600, 960},
    {102, 0, 1456, 824},   {102, 0, 1744, 824},    {105, 999, 1600, 752},
};
// Stage 5.
constexpr Placement kStage5[] = {
    {103, 101, 1120, 1376}, {104, 101, 2176, 2208}, {101, 1, 3296, 2560}, {102, 1, 3152, 2680},
    {102, 1, 3248, 2712},   {102, 1, 3344, 2712},   {102, 1, 3440, 2680}, {102, 1, 2960, 2040},
    {102, 1, 2960, 2168},   {102, 1, 1488, 2488},   {102, 1, 1040, 1496}, {102, 1, 1200, 2360},
    {101, 2, 3488, 2112},   {102, 2, 3216, 2008},   {102, 2, 3344, 2008}, {102, 2, 3216, 2232},
    {102, 2, 3344, 2232},   {102, 2, 1040, 2360},   {102, 2, 1200, 1496}, {101, 3, 1120, 2272},
    {102, 3, 1040, 2648},   {102, 3, 1232, 2648},   {102, 3, 1616, 2008}, {102, 3, 1104, 1432},
    {102, 3, 1136, 1432},   {101, 4, 1536, 1408},   {102, 4, 2032, 1400}, {102, 4, 2320, 1400},
    {102, 4, 2096, 696},    {102, 4, 2256, 696},    {101, 5, 2176, 1216}, {102, 5, 2096, 1784},
    {102, 5, 2256, 1784},   {102, 5, 2064, 1880},   {102, 5, 2288, 1880}, {102, 0, 2096, 440},
    {102, 0, 2256, 440},    {102, 0, 1904, 536},    {102, 0, 2448, 536},  {105, 999, 2176, 400},
};
// Stage 6.
constexpr Placement kStage6[] = {
    {101, 1, 1344, 3584},   {102, 1, 1328, 3320},   {102, 1, 1360, 3352},   {102, 1, 1392, 3352},
    {102, 1, 1424, 3320},   {102, 1, 1776, 3832},   {102, 1, 1904, 3736},   {101, 2, 1824, 3584},
    {102, 2, 1776, 3320},   {102, 2, 1808, 3352},   {102, 2, 1840, 3352},   {102, 2, 1872, 3320},
    {102, 2, 1296, 3704},   {102, 2, 1456, 3768},   {103, 101, 1376, 3296}, {104, 101, 1600, 3168},
    {103, 102, 1824, 3296}, {104, 102, 1600, 3104}, {103, 103, 1248, 2336}, {104, 103, 1600, 2208},
    {103, 104, 1952, 2336}, {104, 104, 1600, 2144}, {101, 3, 1408, 2528},   {102, 3, 1552, 2744},
    {102, 3, 1648, 2744},   {102, 3, 1936, 2648},   {102, 3, 1904, 2872},   {101, 4, 1824, 2528},
    {102, 4, 1520, 2328},   {102, 4, 1680, 2328},   {102, 4, 1232, 2392},   {102, 4, 1296, 2328},
    {102, 0, 1520, 1400},   {102, 0, 1680, 1400},   {102, 0, 1328, 1560},   {102, 0, 1264, 1624},
    {102, 0, 1840, 1528},   {102, 0, 1904, 1624},   {102, 0, 1296, 1880},   {102, 0, 1328, 1848},
    {102, 0, 1360, 1880},   {102, 0, 1840, 1880},   {102, 0, 1872, 1848},   {102, 0, 1904, 1880},
    {105, 999, 1600, 1392},
};
// Stage 7.
constexpr Placement kStage7[] = {
    {105, 999, 1600, 720}, {102, 0, 1552, 728},   {102, 0, 1584, 792},   {102, 0, 1616, 792},
    {102, 0, 1648, 728},   {102, 0, 1552, 792},   {102, 0, 1584, 856},   {102, 0, 1616, 856},
    {102, 0, 1648, 792},   {102, 0, 1520, 760},   {102, 0, 1680, 760},   {102, 0, 1488, 1240},
    {102, 0, 1712, 1240},  {101, 1, 1248, 1056},  {102, 1, 1776, 888},   {102, 1, 1808, 952},
    {102, 1, 1840, 952},   {102, 1, 1872, 888},   {101, 2, 1952, 1056},  {102, 2, 1328, 888},
    {102, 2, 1360, 952},   {102, 2, 1392, 952},   {102, 2, 1424, 888},   {103, 101, 1376, 896},
    {104, 101, 1504, 832}, {103, 102, 1824, 896}, {104, 102, 1696, 832},
};

// Indexed by stage number, so stage s reads kSetUps[s]; entry 0 is an empty set-up with no
// placements and is never handed out by StageSetUpFor. Each row holds the map file number (2 to 8
// for stages 1 to 7), the player's start x and y, and the placement table with its element count,
// which is derived from the array's size so that adding or removing a placement needs no count
// change.
constexpr StageSetUp kSetUps[kLastStage + 1] = {
    {0, 0, 0, nullptr, 0},
    {2, 928, 2080, kStage1, sizeof kStage1 / sizeof kStage1[0]},
    {3, 2848, 2656, kStage2, sizeof kStage2 / sizeof kStage2[0]},
    {4, 3264, 1600, kStage3, sizeof kStage3 / sizeof kStage3[0]},
    {5, 1568, 3552, kStage4, sizeof kStage4 / sizeof kStage4[0]},
    {6, 2144, 2688, kStage5, sizeof kStage5 / sizeof kStage5[0]},
    {7, 1568, 4064, kStage6, sizeof kStage6 / sizeof kStage6[0]},
    {8, 1568, 1600, kStage7, sizeof kStage7 / sizeof kStage7[0]},
};

} // namespace

const StageSetUp* StageSetUpFor(int stage) {
    // Accepts only 1..kLastStage, so stage 0 gets nullptr rather than the empty entry, and no
    // number can index outside the array.
    if (stage < 1 || stage > kLastStage) return nullptr;
    return &kSetUps[stage];
}

namespace {

// One enemy kind: what it looks like, how it dies, the role a set-up gives it, and its strength. With
// stage s and difficulty d, hit points are (perStageDifficulty s d + perDifficulty d + base) x scale,
// the score perDifficulty d + base, and the speed d x perDifficulty + base.
struct KindRecord {
    // The EnemyKind value that FindKind matches; each kind appears once in kKinds, and if one
    // appeared twice the first row would win.
    int kind;
    // The EnemyType stored on the created enemy; all three minion kinds share kTypeMinion, while
    // each stage object's type equals its kind.
    int type;
    // The role that RoleOfKind reports; SpawnEnemyKind itself takes the role from its caller, and
    // SetUpStage passes this one.
    int role;
    int image;
    int width, height;
    // Half sizes of the hit box around the enemy's centre; for example, a guard is drawn 32 by 48
    // but its hit box is 32 by 48 only because the half sizes are 16 and 24.
    double hitHalfWidth, hitHalfHeight;
    int drawMode;
    // One of the death effects 1..12, which shows effect kind deathEffect - 1.
    int deathEffect;
    struct {
        // Worked example: a spawner at stage 3 on difficulty 2 gets (1 x 3 x 2 + 0 x 2 + 3) x 100
        // = 900 hit points; a guard on difficulty 2 gets (0 + 1 x 2 + 101) x 100 = 10300; a minion
        // on difficulty 1 gets (0 + 5 + 0) x 1 = 5.
        int perStageDifficulty, perDifficulty, base, scale;
    } hitPoints;
    struct {
        // Worked example: a heavy minion on difficulty 3 is worth 100 x 3 + 0 = 300, while every
        // stage object is worth a flat 1000.
        int perDifficulty, base;
    } score;
    struct {
        // Worked example: a fast minion on difficulty 3 moves 3 x 0.1 + 1.4 = 1.7; the stage
        // objects have speed 0 on every difficulty.
        double perDifficulty, base;
    } speed;
};

// clang-format off
constexpr KindRecord kKinds[] = {
    // kind            type             role          image             size      hit half    draw mode     death effect             hit points        score      speed
    {kKindMinion,      kTypeMinion,     kRoleNone,    kImageMinion,     32,  48,  8.0,  8.0,  kDrawWalking, kDeathEffectMinionBurst, {0, 5, 0, 1},     {30, 0},   {0.1, 0.9}},
    {kKindFastMinion,  kTypeMinion,     kRoleNone,    kImageFastMinion, 32,  48,  8.0,  8.0,  kDrawWalking, kDeathEffectMinionBurst, {0, 5, 5, 1},     {50, 0},   {0.1, 1.4}},
    {kKindHeavyMinion, kTypeMinion,     kRoleNone,    kImageMinion,     32,  48,  8.0,  8.0,  kDrawWalking, kDeathEffectMinionBurst, {0, 10, 10, 1},   {100, 0},  {0.1, 0.5}},
    {kKindSpawner,     kTypeSpawner,    kRoleSpawner, kImageSpawner,    128, 128, 64.0, 64.0, kDrawStatic,  kDeathEffectExplosion,   {1, 0, 3, 100},   {0, 1000}, {0.0, 0.0}},
    {kKindGuard,       kTypeGuard,      kRoleNone,    kImageGuard,      32,  48,  16.0, 24.0, kDrawStatic,  kDeathEffectExplosion,   {0, 1, 101, 100}, {0, 1000}, {0.0, 0.0}},
    {kKindSwitch,      kTypeSwitch,     kRoleSwitch,  kImageSwitch,     64,  64,  32.0, 32.0, kDrawStatic,  kDeathEffectExplosion,   {1, 0, 4, 100},   {0, 1000}, {0.0, 0.0}},
    {kKindBarrier,     kTypeBarrier,    kRoleNone,    kImageBarrier,    64,  64,  32.0, 32.0, kDrawStatic,  kDeathEffectExplosion,   {0, 0, 2000, 100},{0, 1000}, {0.0, 0.0}},
    {kKindGoal,        kTypeGoal,       kRoleGoal,    kImageGoal,       64,  96,  24.0, 32.0, kDrawStatic,  kDeathEffectExplosion,   {1, 0, 10, 100},  {0, 1000}, {0.0, 0.0}},
};
// clang-format on

const KindRecord* FindKind(int kind) {
    // A linear search over the eight records, returning a pointer into the constant table, so the
    // pointer stays valid for the whole run.
    for (const KindRecord& k : kKinds)
        if (k.kind == kind) return &k;
    // Any number not in the table, such as 0 or 4, finds no record.
    return nullptr;
}

int HitPointsOf(const KindRecord& k) {
    // Reads the current stage and difficulty at call time, so the result depends on gStage being
    // set before any enemy is created or asked about.
    const int s = gStage.stage;
    const int d = gStage.difficulty;
    return (k.hitPoints.perStageDifficulty * s * d + k.hitPoints.perDifficulty * d + k.hitPoints.base) *
           k.hitPoints.scale;
}

} // namespace

int RoleOfKind(int kind) {
    // An unknown kind gets kRoleNone, so no spawner, switch or goal behaviour follows from it.
    const KindRecord* k = FindKind(kind);
    return k != nullptr ? k->role : kRoleNone;
}

int EnemyKindHitPoints(int kind) {
    // An unknown kind gives 0, matching the header's promise.
    const KindRecord* k = FindKind(kind);
    return k != nullptr ? HitPointsOf(*k) : 0;
}

void SpawnEnemyKind(double x, double y, int group, int role, int kind) {
    const KindRecord* k = FindKind(kind);
    // An unknown kind creates nothing and leaves the enemy pool untouched.
    if (k == nullptr) return;
    const int d = gStage.difficulty;
    EnemyDescription e;
    e.type = k->type;
    e.hitPoints = HitPointsOf(*k);
    // Score grows linearly with difficulty; the stage number plays no part in it, unlike the hit
    // points.
    e.scoreValue = k->score.perDifficulty * d + k->score.base;
    e.image = k->image;
    // The role comes from the argument, not from the record, so a caller may give a kind a role
    // other than its table role.
    e.role = role;
    e.group = group;
    e.deathEffect = k->deathEffect;
    e.width = k->width;
    e.height = k->height;
    e.drawMode = k->drawMode;
    // Difficulty is an int multiplied by a double, so the speed keeps its fraction; on difficulty
    // 1 a minion moves 0.1 + 0.9 = 1.0.
    e.speed = d * k->speed.perDifficulty + k->speed.base;
    e.x = x;
    e.y = y;
    e.hitHalfWidth = k->hitHalfWidth;
    e.hitHalfHeight = k->hitHalfHeight;
    // The enemy is handed to the pool fully described; nothing in this function keeps a reference
    // to it afterwards.
    AddEnemy(e);
}

void SetUpStage(int stage) {
    const StageSetUp* setUp = StageSetUpFor(stage);
    // A stage outside 1..7 leaves the map, player, camera and enemies exactly as they were.
    if (!setUp) return;
    // The map is loaded before the player is placed and the enemies are created, so the enemies go
    // into the new stage's world.
    LoadMapFile(setUp->mapFile);
    gGame.player.x = setUp->startX;
    gGame.player.y = setUp->startY;
    // The camera starts on the player's position, which puts the player at the screen centre (320,
    // 240) on the first world-mode frame.
    CameraX = setUp->startX;
    CameraY = setUp->startY;
    // Enemies are created in table order, so their pool order follows the placement lists; in
    // stage 7, for example, the goal is created before any guard.
    for (int i = 0; i < setUp->placementCount; ++i) {
        const StagePlacement& p = setUp->placements[i];
        // The integer centres become doubles here; the role is looked up per kind, so every switch
        // placement gets kRoleSwitch, every spawner gets kRoleSpawner and the goal gets kRoleGoal,
        // whatever group they carry.
        SpawnEnemyKind(p.x, p.y, p.group, RoleOfKind(p.kind), p.kind);
    }
}
