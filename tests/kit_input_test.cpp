// Keys by the game's key codes and joypad bits, through the scripted input of the headless kit.
#include <gtest/gtest.h>

#include "platform/kit_input.h"
#include "platform/kit_test.h"
#include "platform/media/media_internal.h"
#include "tests/support/headless_kit.h"

namespace {

struct GameKey {
    int code;
    SDL_Scancode scancode;
};

// The eleven keys the game reads.
const GameKey kGameKeys[] = {
    {0x2C, SDL_SCANCODE_Z},      {0x2D, SDL_SCANCODE_X},     {0x2E, SDL_SCANCODE_C},
    {0x1E, SDL_SCANCODE_A},      {0x1F, SDL_SCANCODE_S},     {0x39, SDL_SCANCODE_SPACE},
    {0x01, SDL_SCANCODE_ESCAPE}, {0xC8, SDL_SCANCODE_UP},    {0xD0, SDL_SCANCODE_DOWN},
    {0xCB, SDL_SCANCODE_LEFT},   {0xCD, SDL_SCANCODE_RIGHT},
};

TEST(KitKeyCodes, GameKeysMapToTheirKeyboardKeys) {
    for (const GameKey& key : kGameKeys) EXPECT_EQ(MediaScancodeOf(key.code), key.scancode) << key.code;
    EXPECT_EQ(MediaScancodeOf(0x1C), SDL_SCANCODE_RETURN);
    EXPECT_EQ(MediaScancodeOf(0x00), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(MediaScancodeOf(0xFF), SDL_SCANCODE_UNKNOWN);
}

// No two key codes may share a keyboard key, or one press would read as two keys.
TEST(KitKeyCodes, NoTwoCodesShareAKey) {
    for (int a = 0; a < 256; ++a) {
        if (MediaScancodeOf(a) == SDL_SCANCODE_UNKNOWN) continue;
        for (int b = a + 1; b < 256; ++b) ASSERT_NE(MediaScancodeOf(a), MediaScancodeOf(b)) << a << " " << b;
    }
}

using KitInput = HeadlessKit;

TEST_F(KitInput, ScriptedKeysReadAsHeldOneByOne) {
    for (const GameKey& held : kGameKeys) {
        SCOPED_TRACE(held.code);
        KitTestSetKey(held.code, true);
        for (const GameKey& other : kGameKeys)
            EXPECT_EQ(IsKeyDown(other.code), other.code == held.code ? 1 : 0);
        KitTestSetKey(held.code, false);
        EXPECT_EQ(IsKeyDown(held.code), 0);
    }
}

TEST_F(KitInput, CodesOutsideTheKeyboardAreNeverHeld) {
    KitTestSetKey(-1, true);
    KitTestSetKey(256, true);
    for (int code : {-1, 256, 100000, -100000}) EXPECT_EQ(IsKeyDown(code), 0);
}

TEST_F(KitInput, PadOneReportsTheScriptedBitsAndOtherPadsNothing) {
    EXPECT_EQ(ReadJoypadBits(1), 0);
    KitTestSetPadBits((1 << 3) | (1 << 4) | (1 << 31));
    EXPECT_EQ(ReadJoypadBits(1), (1 << 3) | (1 << 4) | (1 << 31));
    EXPECT_EQ(ReadJoypadBits(2), 0);
    KitTestReleaseAllKeys();
    EXPECT_EQ(ReadJoypadBits(1), 0);
}

TEST(KitInputBeforeStart, NothingIsHeld) {
    KitTestSetKey(0x2C, true);
    KitTestSetPadBits(1);
    EXPECT_EQ(IsKeyDown(0x2C), 0);
    EXPECT_EQ(ReadJoypadBits(1), 0);
    KitTestReleaseAllKeys();
}

} // namespace
