// The numbers with a meaning that more than one part of the game shares: screen and timing, image
// numbers, sound ids, music tracks, effect kinds, menu ids and the enemy catalogue's kinds, types and
// roles. The values are the ones stored in records and compared against; a name never changes one.
#pragma once

// Screen and timing.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenCentreX = kScreenWidth / 2;  // the camera's x shows here
constexpr int kScreenCentreY = kScreenHeight / 2; // the camera's y shows here
constexpr int kFramesPerSecond = 60;
constexpr int kStageSeconds = 180;
constexpr int kLastStage = 7; // stages are 1..7; clearing the last plays the ending
constexpr int kStageFrameLimit = kStageSeconds * kFramesPerSecond; // three minutes of updates
// A shot or bullet leaves once it is this far from the camera plus its own half size (or margin): a
// little beyond the screen's edges.
constexpr double kOffScreenMarginX = 340.0;
constexpr double kOffScreenMarginY = 260.0;

// Image numbers (the cut table in image_sheets.cpp says where each lies on its sheet).
enum ImageNumber : int {
    kImageTitleLogo = 2,
    kImageTitleBackground = 3,
    kImageHitPointBar = 12,
    kImageGaugeBack = 16,
    kImageGaugeFill = 17,
    kImagePanelBack = 18,
    kImageGaugeFlash = 21,
    kImageDialogueWindow = 22,
    kImageMenuBox = 23,
    kImageCursor = 24,
    kImageContinueBox = 39,
    kImageItemBase = 45, // an item of kind k shows kImageItemBase + k
    kImageFirstTimerDigit = 70,
    kImageBuffIconBase = 90, // buff i (1..8) shows kImageBuffIconBase + i
    kImageBannerB = 311,
    kImageBannerA = 312,
    kImageStageClear = 313,
    kImageBackdrop = 351,
    kImageCharacterIconBase = 400, // character c (1..8) shows kImageCharacterIconBase + c
    kImageCharacterIconCross = 409,
    kImageShotNormal = 1001,
    kImageShotSpread = 1003,
    kImageMuzzleFlash = 1004,
    kImageShotHeavy = 1005,
    kImageBulletSmall = 1011,
    kImageBulletLarge = 1012,
    kImageExplosion = 1101,
    kImageHitBurst = 1131,
    kImageMinionBurst = 1141,
    kImageFastMinion = 2021,
    kImageMinion = 2041,
    kImageSpawner = 3001,
    kImageGuard = 3002,
    kImageGuardGlow = 3003,
    kImageSwitch = 3004,
    kImageBarrier = 3005,
    kImageGoal = 3006,
};

// Face icons of the dialogue windows and the status panel; 0 shows no face.
enum FaceImage : int {
    kFaceNone = 0,
    kFaceSponsor = 100,
    kFaceStaff = 101,
    kFaceSabeline = 111,
    kFaceDravonne = 121,
    kFaceGuest = 131,
    kFaceKetterly = 141,
    kFaceTessaly = 151,
    kFaceBrumwen = 161,
    kFaceFenlow = 171,
    kFaceOrtansa = 181,
    kFaceVelisse = 191,
    kFaceCaddow = 201,
    kFacePimbrel = 211,
    kFaceIlvane = 221,
};

// Sound-effect ids (sound_table.cpp holds their files).
enum SoundId : int {
    kSoundItemSmall = 2,
    kSoundItemWeapon = 3,
    kSoundPlayerHit = 5,
    kSoundShot = 11,
    kSoundShotHit = 12,
    kSoundEnemyDeath = 21,
};

// Music track numbers (sound_table.cpp holds their files).
enum MusicTrack : int {
    kMusicStages3And4 = 1,
    kMusicStory = 2,
    kMusicStages5To7 = 4,
    kMusicTitle = 5,
    kMusicStages1And2 = 6,
};

// Effect kinds of SpawnEffectKind; 3 to 9 create nothing.
enum EffectKind : int {
    kEffectExplosion = 0,
    kEffectHitBurst = 1,
    kEffectMinionBurst = 2,
    kEffectGuardGlow = 10,
    kEffectMuzzleFlash = 11,
};
// An enemy's death effect e (1..12) shows effect kind e - 1.
constexpr int kFirstDeathEffect = 1;
constexpr int kLastDeathEffect = 12;
constexpr int kDeathEffectExplosion = kEffectExplosion + 1;
constexpr int kDeathEffectMinionBurst = kEffectMinionBurst + 1;

// Menu ids of the title's and the stage's menu stacks (the continue menu shows as the pause menu's id).
enum MenuId : int {
    kMenuStartPrompt = 1, // title
    kMenuMode = 2,        // title
    kMenuPause = 1,       // stage
    kMenuChangeOrder = 11,
    kMenuEndGame = 21,
};

enum Difficulty : int { kDifficultyNormal = 1, kDifficultyHard = 2, kDifficultyHardest = 3 };

// The special-shot gauge's full value, which it refills to.
constexpr int kGaugeFull = 1000;
// A character's hit points at the start and after a continue.
constexpr int kFullHitPoints = 100;
// The present value at a reset, and the most items can raise it to.
constexpr int kPresentValueFull = 100;

// Characters have ids 1..8 (0 is an empty order slot); an order holds three of them in slots 1..3.
constexpr int kCharacterCount = 8;
constexpr int kPartySize = 3;

// Enemy kinds as the set-ups and the map's objects layer name them.
enum EnemyKind : int {
    kKindMinion = 1,
    kKindFastMinion = 2,
    kKindHeavyMinion = 3,
    kKindSpawner = 101,
    kKindGuard = 102,
    kKindSwitch = 103,
    kKindBarrier = 104,
    kKindGoal = 105,
};
// Enemy types as EnemyPool stores them: every minion kind is type 1, every stage object its kind.
enum EnemyType : int {
    kTypeMinion = 1,
    kTypeStageObject = 100, // types from here on are stage objects, which block the player
    kTypeSpawner = 101,
    kTypeGuard = 102,
    kTypeSwitch = 103,
    kTypeBarrier = 104,
    kTypeGoal = 105,
    kTypeUnclearable = 300, // types from here on survive ClearEnemiesOrBullets
};
// What a kill sets off: a spawner's or switch's kill takes its group with it, the goal's clears the stage.
enum EnemyRole : int { kRoleNone = 0, kRoleSpawner = 1, kRoleSwitch = 2, kRoleGoal = 3 };
// How DrawEnemies shows an enemy.
enum EnemyDrawMode : int { kDrawStatic = 0, kDrawWalking = 1 };

// Wall kinds of WallPool: no-entry walls let shots and bullets across.
enum WallKind : int { kWallSolid = 1, kWallNoEntry = 2 };
