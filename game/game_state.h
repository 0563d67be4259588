// The play state every stage system reads and writes: player, party order, weapon table, the six
// object pools (kept field by field), stage-wide counters, and the operations that create, clear and
// reset them. All of it is zero at program start and lives for the whole process.
#pragma once

// Pool numbers (4 names no pool).
enum PoolNumber {
    kShotPoolNo = 0,
    kEnemyPoolNo = 1,
    kEnemyBulletPoolNo = 2,
    kEffectPoolNo = 3,
    kWallPoolNo = 5,
    kItemPoolNo = 6
};

constexpr int kShotSlots = 200;
constexpr int kEnemySlots = 1000;
constexpr int kEnemyBulletSlots = 2000;
constexpr int kEffectSlots = 500;
constexpr int kWallSlots = 1000;
constexpr int kItemSlots = 1000;

struct ShotPool {
    int active[kShotSlots];
    int owner[kShotSlots];
    int moveKind[kShotSlots];
    int damage[kShotSlots];
    int image[kShotSlots];
    int drawAngle[kShotSlots];
    int moveAngle[kShotSlots];
    double speed[kShotSlots];
    int pierce[kShotSlots];
    int reserved1[kShotSlots];
    int explosionCountdown[kShotSlots];
    int reserved2[kShotSlots];
    double x[kShotSlots], y[kShotSlots];
    double vx[kShotSlots], vy[kShotSlots];     // reserved
    int width[kShotSlots], height[kShotSlots]; // reserved
    int halfWidth[kShotSlots], halfHeight[kShotSlots];
    double hitHalfWidth[kShotSlots], hitHalfHeight[kShotSlots];
    double halfWidthD[kShotSlots], halfHeightD[kShotSlots];
    int reserved3[kShotSlots][4];
    int count;
    int highWater;
};

struct EnemyPool {
    int active[kEnemySlots];
    int hitPoints[kEnemySlots];
    int scoreValue[kEnemySlots];
    int stateTimer[kEnemySlots];
    int type[kEnemySlots];
    int image[kEnemySlots];
    int deathEffect[kEnemySlots];
    int deathSound[kEnemySlots];
    int behaviourState[kEnemySlots];
    int reserved1[kEnemySlots];
    int moveAngle[kEnemySlots];
    int drawRotation[kEnemySlots];
    int role[kEnemySlots];
    int group[kEnemySlots];
    int disabled[kEnemySlots];
    double speed[kEnemySlots];
    int reserved2[kEnemySlots]; // the creator's eighth argument
    double x[kEnemySlots], y[kEnemySlots];
    double vx[kEnemySlots], vy[kEnemySlots];
    int width[kEnemySlots], height[kEnemySlots]; // reserved
    int halfWidth[kEnemySlots], halfHeight[kEnemySlots];
    double hitHalfWidth[kEnemySlots], hitHalfHeight[kEnemySlots];
    double reserved3[kEnemySlots], reserved4[kEnemySlots]; // the creator's last two arguments
    int drawMode[kEnemySlots];
    int reserved5[kEnemySlots]; // 1
    int reserved6[kEnemySlots]; // the creator's twelfth argument
    int animationTimer[kEnemySlots];
    int count;
    int highWater;
};

struct EnemyBulletPool {
    int active[kEnemyBulletSlots];
    int damage[kEnemyBulletSlots];
    int reserved1[kEnemyBulletSlots]; // 0
    int reserved2[kEnemyBulletSlots]; // 1
    int image[kEnemyBulletSlots];
    int reserved3[kEnemyBulletSlots]; // 1
    int moveAngle[kEnemyBulletSlots];
    int drawAngle[kEnemyBulletSlots];
    double speed[kEnemyBulletSlots];
    int reserved4[kEnemyBulletSlots]; // 1
    double x[kEnemyBulletSlots], y[kEnemyBulletSlots];
    int width[kEnemyBulletSlots], height[kEnemyBulletSlots]; // reserved: 32, 32
    int halfWidth[kEnemyBulletSlots], halfHeight[kEnemyBulletSlots];
    double hitHalfWidth[kEnemyBulletSlots], hitHalfHeight[kEnemyBulletSlots];
    double marginWidth[kEnemyBulletSlots], marginHeight[kEnemyBulletSlots]; // off-screen test margins
    int reserved5[kEnemyBulletSlots][4];                                    // 1, 1, 0, 0
    int count;
    int highWater;
};

struct EffectPool {
    int active[kEffectSlots];
    int lifeCounter[kEffectSlots];
    int reserved1[kEffectSlots]; // 1
    int imageBase[kEffectSlots];
    int moveAngle[kEffectSlots];
    int rotation[kEffectSlots];
    double speed[kEffectSlots];
    int layer[kEffectSlots];
    int blendValue[kEffectSlots];
    int blendMode[kEffectSlots];
    double x[kEffectSlots], y[kEffectSlots];
    int drawSize[kEffectSlots];
    int reserved2[kEffectSlots]; // the size value truncated
    double scale[kEffectSlots];
    int halfDrawSize[kEffectSlots];
    int halfSize[kEffectSlots];
    double reserved3[kEffectSlots], reserved4[kEffectSlots];
    int animated[kEffectSlots];
    int frames[kEffectSlots];
    int ticksPerImage[kEffectSlots];
    int animationCounter[kEffectSlots];
    int count;
    int highWater;
};

struct WallPool {
    int active[kWallSlots];
    double x[kWallSlots], y[kWallSlots]; // centre
    double width[kWallSlots], height[kWallSlots];
    double halfWidth[kWallSlots], halfHeight[kWallSlots];
    int image[kWallSlots]; // reserved
    int kind[kWallSlots];  // 1 solid, 2 no-entry
    int count;
    int highWater;
};

struct ItemPool {
    int active[kItemSlots];
    int kind[kItemSlots];
    int timer[kItemSlots];
    double x[kItemSlots], y[kItemSlots];
    int width[kItemSlots], height[kItemSlots];
    int halfWidth[kItemSlots], halfHeight[kItemSlots];
    int count;
    int highWater;
};

struct PlayerState {
    double x, y;
    double vx, vy;
    double bodyHalfWidth, bodyHalfHeight; // 4.0
    double hitHalfWidth, hitHalfHeight;   // 2.0
    int facing;
    int aimLock;
    int cooldown;
    int deathTimer;
    int walkCounter;
    int gauge;
    int presentValue;
    int score;
    int money;
    int weaponLevels[4][5];
    int weaponStats[3];
    int buffTimers[8];
};

struct PartyOrder {
    int slot[4]; // slots 1..3: character id 1..8, 0 empty
    int current; // 1..3
};

struct GameState {
    PlayerState player;
    PartyOrder party;
    int weaponTable[6][50];
    ShotPool shots;
    EnemyPool enemies;
    EnemyBulletPool enemyBullets;
    EffectPool effects;
    WallPool walls;
    ItemPool items;
};

struct StageState {
    int stage;      // 1..7
    int difficulty; // 1..3
    int leaveFlag;
    int pauseFlag;
    int continueFlag;
    int frameCounter;
    int stageClearCounter;
    int cycleCounter; // 0..299
    int activityRangeX, activityRangeY;
    int bannerATimer, bannerBTimer;
    int picks[4]; // order-menu picks 1..3
    int nextPick;
    int savedScore;
    int commentFrames;
    int CommentQueue[100];
    // 1 once the sponsor's comment has paid its gift at comment frame 1, while that frame stands (a
    // paused stage draws it over and over). Cleared with the queue and whenever the queue moves on, so
    // that the next showing pays again.
    int sponsorGiftPaid;
    int freezeFlag;          // nothing sets it
    int invulnerabilityFlag; // nothing sets it
};

constexpr int kPriceCount = 88;

extern GameState gGame;
extern StageState gStage;
extern int PriceTable[kPriceCount];

// Degrees to radians as the game does it: one value of pi for firing and movement, another for
// aiming enemy bullets, effects and rotated drawing.
constexpr double kPiMove = 3.141592;
constexpr double kPiAim = 3.1415;

int FindFreeSlot(int pool);
int HighestUsedSlot(int pool);
// Clears a slot's active flag, lowers the count once and recomputes the high-water index.
void RemoveFromPool(int pool, int slot);

// What the creators store, field by field in the records' order. Reserved fields are kept in the pools
// with the values given here; nothing reads them.
struct PlayerShotDescription {
    int owner = 1;    // reserved: the player
    int moveKind = 1; // 1 flies straight; MovePlayerShots moves no other kind
    double x = 0.0, y = 0.0;
    int image = 0;
    int damage = 0;
    double speed = 0.0;
    int moveAngle = 0;
    int drawAngle = 0;
    int pierce = 0; // 1: the shot flies on through what it hits
    int size = 0;   // side of the square picture
    int hitHalf = 0;
};
void AddPlayerShot(const PlayerShotDescription& description);

struct EnemyDescription {
    int type = 0;
    int hitPoints = 0;
    int scoreValue = 0;
    int image = 0;
    int role = 0;
    int group = 0;
    int deathEffect = 0;
    int reserved8 = 0;
    int width = 0, height = 0;
    int drawMode = 0;
    int reserved12 = 0;
    double speed = 0.0;
    double x = 0.0, y = 0.0;
    double hitHalfWidth = 0.0, hitHalfHeight = 0.0;
    double reservedA = 0.0, reservedB = 0.0;
};
// Refused when the pool is full or the hit box overlaps an enemy already there.
void AddEnemy(const EnemyDescription& description);

struct EnemyBulletDescription {
    int damage = 0;
    int image = 0;
    int moveAngle = 0;
    double speed = 0.0;
    double x = 0.0, y = 0.0;
    double hitHalfWidth = 0.0, hitHalfHeight = 0.0;
    double marginWidth = 0.0, marginHeight = 0.0; // added to the off-screen margins
};
void AddEnemyBullet(const EnemyBulletDescription& description);

struct EffectDescription {
    int imageBase;
    double speed;
    int layer;
    int x, y;
    double size;
    int sizeInt;
    double size2;
    int animated;
    int frames;
    int ticksPerImage;
    int blendMode;
    int blendValue;
};
void AddEffect(const EffectDescription& description, int rotation, int drawSize);

// Empties the first places of the comment queue and restarts its frame counter. Every reset of the
// queue goes through here, as it also lets the sponsor's gift pay at the next showing.
void ClearCommentQueue(int places);

enum ResetMode : int { kResetNewGame = 1, kResetClearPools = 2, kResetContinue = 3, kResetNextStage = 4 };
void ResetGameState(int mode); // a ResetMode; any other value changes nothing
// Characters 1, 2 and 3 in that order, the first one leading.
void SetDefaultPartyOrder();
void InitWeaponTable();
void InitPriceTable();
