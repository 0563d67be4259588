/*
 * Checks how button settings become pad masks, what InitInputTable writes, and how PollInput
 * merges keyboard and pad into held keys. The table test fills every cell with 99 first, so a zero
 * or a setting afterwards proves InitInputTable wrote that cell. The Polling suite starts the kit
 * once for all its tests, headless on SDL's dummy video and audio drivers. Every Polling test
 * releases all keys and reinitialises the input table before it runs, so a setting changed by one
 * test never reaches the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "game/key_table.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"

namespace {

// Settings 1 to 32 select bit setting-1, so 20 gives 1u << 19. Setting 0 and anything above 32
// give no bit, and every negative setting gives bit 0, the same as setting 1.
TEST(PadMask, ForEverySettingRange) {
    struct Case {
        int setting;
        unsigned mask;
    };
    const Case cases[] = {
        {INT_MIN, 1u}, {-3, 1u},       {-1, 1u},       {0, 0u},        {1, 1u},  {2, 2u},   {5, 16u},
        {8, 128u},     {20, 1u << 19}, {31, 1u << 30}, {32, 1u << 31}, {33, 0u}, {100, 0u}, {INT_MAX, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(PadMaskForSetting(c.setting), c.mask) << "setting " << c.setting;
}

TEST(InputTable, InitialValuesInEveryColumn) {
    for (int row = 0; row < 28; ++row) {
        for (int column = 0; column < 5; ++column) KeyTable[row][column] = 99;
    }
    InitInputTable();
    // In all five columns rows 0 to 21 start at 0, and rows 22 to 27 start at these six settings.
    const int settings[6] = {5, 6, 7, 7, 7, 8};
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 22; ++row) EXPECT_EQ(KeyTable[row][column], 0) << row << "," << column;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(KeyTable[22 + i][column], settings[i]) << i << "," << column;
    }
}

class Polling : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        KitTestUseHeadless(true);
        ASSERT_EQ(StartKit(), 0);
    }
    static void TearDownTestSuite() { EndKit(); }
    void SetUp() override {
        KitTestReleaseAllKeys();
        InitInputTable();
    }
    void TearDown() override { KitTestReleaseAllKeys(); }

    // Packs the 11 keys into one int, bit k for key k, so a case compares every key at once
    // against ORed Bit values.
    static int HeldMask() {
        int mask = 0;
        for (int key = 0; key < 11; ++key) mask |= KeyHeld(key) << key;
        return mask;
    }
};

constexpr int Bit(int key) {
    return 1 << key;
}
// The pad's four lowest bits are directions and buttons start at bit 4, so PadButton(0) is 16,
// which is the mask of setting 5.
constexpr int kPadDown = 1, kPadLeft = 2, kPadRight = 4, kPadUp = 8;
constexpr int PadButton(int j) {
    return 1 << (4 + j);
}

TEST_F(Polling, KeyboardOrPadMakesAKeyHeld) {
    struct Case {
        const char* what;
        int keyCode; // 0: none
        int padBits;
        int heldMask;
    };
    // With the initial settings 5, 6, 7, 7, 7, 8 (masks 16, 32, 64, 64, 64, 128), pad button 3
    // feeds three keys at once. ~0xF sets every button bit and no direction bit, which holds all
    // six keys that have a setting but not ESC.
    const Case cases[] = {
        {"nothing", 0, 0, 0},
        {"Z key", 0x2C, 0, Bit(kKeyZ)},
        {"X key", 0x2D, 0, Bit(kKeyX)},
        {"C key", 0x2E, 0, Bit(kKeyC)},
        {"A key", 0x1E, 0, Bit(kKeyA)},
        {"S key", 0x1F, 0, Bit(kKeyS)},
        {"SPACE key", 0x39, 0, Bit(kKeySpace)},
        {"ESC key", 0x01, 0, Bit(kKeyEsc)},
        {"UP key", 0xC8, 0, Bit(kKeyUp)},
        {"DOWN key", 0xD0, 0, Bit(kKeyDown)},
        {"LEFT key", 0xCB, 0, Bit(kKeyLeft)},
        {"RIGHT key", 0xCD, 0, Bit(kKeyRight)},
        {"pad button 1 is Z", 0, PadButton(0), Bit(kKeyZ)},
        {"pad button 2 is X", 0, PadButton(1), Bit(kKeyX)},
        {"pad button 3 holds C, A and S", 0, PadButton(2), Bit(kKeyC) | Bit(kKeyA) | Bit(kKeyS)},
        {"pad button 4 is SPACE", 0, PadButton(3), Bit(kKeySpace)},
        {"pad directions are the arrows", 0, kPadUp | kPadLeft, Bit(kKeyUp) | Bit(kKeyLeft)},
        {"pad down and right", 0, kPadDown | kPadRight, Bit(kKeyDown) | Bit(kKeyRight)},
        {"keyboard and pad together", 0x2D, PadButton(0), Bit(kKeyX) | Bit(kKeyZ)},
        {"the same key on both", 0x2C, PadButton(0), Bit(kKeyZ)},
        {"no pad button is ESC", 0, ~0xF,
         Bit(kKeyZ) | Bit(kKeyX) | Bit(kKeyC) | Bit(kKeyA) | Bit(kKeyS) | Bit(kKeySpace)},
        {"an unread key", 0x10, 0, 0},
    };
    for (const Case& c : cases) {
        KitTestReleaseAllKeys();
        if (c.keyCode != 0) KitTestSetKey(c.keyCode, true);
        KitTestSetPadBits(c.padBits);
        PollInput();
        EXPECT_EQ(HeldMask(), c.heldMask) << c.what;
        // PollInput stores the raw pad bits in gPadBits exactly as given, whatever keys they turn
        // into.
        EXPECT_EQ(gPadBits, c.padBits) << c.what;
    }
}

TEST_F(Polling, SettingsChooseThePadButton) {
    struct Case {
        int setting;
        int padBits;
        int held;
    };
    // ButtonSetting(0) decides which pad bit holds Z. Setting -3 acts like 1 (bit 0, kPadDown),
    // and 32 uses the top bit. The settings with an empty mask, 0 and 33, still expect Z held here
    // with no pad bits set.
    const Case cases[] = {
        {20, PadButton(15), 1},
        {20, PadButton(14), 0},
        {0, 0, 1},
        {33, 0, 1},
        {1, kPadDown, 1},
        {1, 0, 0},
        {-3, kPadDown, 1},
        {32, 1 << 31, 1},
        {32, 0, 0},
        {2, kPadLeft, 1},
    };
    for (const Case& c : cases) {
        ButtonSetting(0) = c.setting;
        KitTestSetPadBits(c.padBits);
        PollInput();
        EXPECT_EQ(KeyHeld(kKeyZ), c.held) << "setting " << c.setting << " pad " << c.padBits;
    }
}

TEST_F(Polling, PollingLeavesLatchesAndSettingsAlone) {
    // Every latch is set to 1 and a setting is changed, to show that PollInput writes only held
    // state. ButtonSetting(0) must still hold the 5 that InitInputTable gave it.
    for (int key = 0; key < 11; ++key) KeyLatch(key) = 1;
    ButtonSetting(5) = 12;
    KitTestSetPadBits(0);
    PollInput();
    for (int key = 0; key < 11; ++key) {
        EXPECT_EQ(KeyLatch(key), 1) << key;
        EXPECT_EQ(KeyHeld(key), 0) << key;
    }
    EXPECT_EQ(ButtonSetting(5), 12);
    EXPECT_EQ(ButtonSetting(0), 5);
}

} // namespace
