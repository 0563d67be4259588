#include "game/sound_files.h"

#include "game/game_numbers.h"

// Ids 1, 4, 6 and 7 are loaded but never played.
const SoundFile kSoundEffectFiles[10] = {
    {1, "Data02/Sys04.wav", 160},
    {kSoundItemSmall, "Data02/power39.wav", 160},
    {kSoundItemWeapon, "Data02/mecha22_s.wav", 160},
    {4, "Data02/cursor05.wav", 160},
    {kSoundPlayerHit, "Data02/Exp04.wav", 160},
    {6, "Data02/coin06.wav", 160},
    {7, "Data02/Exp02.wav", 120},
    {kSoundShot, "Data02/Shot01.wav", 160},
    {kSoundShotHit, "Data02/Hit01.wav", 160},
    {kSoundEnemyDeath, "Data02/Exp01.wav", 130},
};

// Track 3 is never chosen.
const SoundFile kMusicFiles[6] = {
    {kMusicStages3And4, "Data03/Zephlor.wav", 150},
    {kMusicStory, "Data03/Mirrowen.wav", 120},
    {3, "Data03/Caskabel.wav", 200},
    {kMusicStages5To7, "Data03/Lumbrith.wav", 200},
    {kMusicTitle, "Data03/Quistrel.wav", 200},
    {kMusicStages1And2, "Data03/Vandrove.wav", 200},
};
