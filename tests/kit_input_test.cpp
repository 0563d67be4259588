// Keys by the game's key codes and joypad bits, through the scripted input of the headless kit.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "platform/media/kit_window.h"

#include "platform/media/kit_input.h"
#include "platform/media/kit_test.h"
#include "tests/support/headless_kit.h"
#include "tests/support/key_codes.h"

namespace {

// Pairs a key code the game uses with the SDL scancode it must map to.
struct GameKey {
    int code;
    SDL_Scancode scancode;
};

// The eleven keys the game reads.
const GameKey kGameKeys[] = {
    {kTestKeyZ, SDL_SCANCODE_Z},         {kTestKeyX, SDL_SCANCODE_X},
    {kTestKeyC, SDL_SCANCODE_C},         {kTestKeyA, SDL_SCANCODE_A},
    {kTestKeyS, SDL_SCANCODE_S},         {kTestKeySpace, SDL_SCANCODE_SPACE},
    {kTestKeyEsc, SDL_SCANCODE_ESCAPE},  {kTestKeyUp, SDL_SCANCODE_UP},
    {kTestKeyDown, SDL_SCANCODE_DOWN},   {kTestKeyLeft, SDL_SCANCODE_LEFT},
    {kTestKeyRight, SDL_SCANCODE_RIGHT},
};

TEST(KitKeyCodes, GameKeysMapToTheirKeyboardKeys) {
    for (const GameKey& key : kGameKeys) EXPECT_EQ(KitTestScancodeOf(key.code), key.scancode) << key.code;
    // Code 0x1C is outside the game's list but still maps. Codes 0 and 0xFF map to nothing.
    EXPECT_EQ(KitTestScancodeOf(0x1C), SDL_SCANCODE_RETURN);
    EXPECT_EQ(KitTestScancodeOf(0x00), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(KitTestScancodeOf(0xFF), SDL_SCANCODE_UNKNOWN);
}

// No two key codes may share a keyboard key, or one press would read as two keys.
TEST(KitKeyCodes, NoTwoCodesShareAKey) {
    // Every pair of codes from 0 to 255 is compared, skipping unmapped codes. ASSERT stops at the
    // first clash.
    for (int a = 0; a < 256; ++a) {
        if (KitTestScancodeOf(a) == SDL_SCANCODE_UNKNOWN) continue;
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(KitTestScancodeOf(a), KitTestScancodeOf(b)) << a << " " << b;
    }
}

using KitInput = HeadlessKit;

// Each game key is held on its own, and only that key may read as down. After release it reads 0
// again.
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
    // -1 and 256 are the codes just outside the 0..255 range. Scripting them must not make any
    // code read as held.
    KitTestSetKey(-1, true);
    KitTestSetKey(256, true);
    for (int code : {-1, 256, 100000, -100000}) EXPECT_EQ(IsKeyDown(code), 0);
}

TEST_F(KitInput, PadOneReportsTheScriptedBitsAndOtherPadsNothing) {
    EXPECT_EQ(ReadJoypadBits(1), 0);
    // Pad 1 must return the scripted bits exactly, including bit 31.
    KitTestSetPadBits((1 << 3) | (1 << 4) | (1 << 31));
    EXPECT_EQ(ReadJoypadBits(1), (1 << 3) | (1 << 4) | (1 << 31));
    EXPECT_EQ(ReadJoypadBits(2), 0);
    // Releasing all keys clears the scripted pad bits too.
    KitTestReleaseAllKeys();
    EXPECT_EQ(ReadJoypadBits(1), 0);
}

TEST(KitInputBeforeStart, NothingIsHeld) {
    KitTestSetKey(kTestKeyZ, true);
    KitTestSetPadBits(1);
    EXPECT_EQ(IsKeyDown(kTestKeyZ), 0);
    EXPECT_EQ(ReadJoypadBits(1), 0);
    // Releases what it scripted before the test ends.
    KitTestReleaseAllKeys();
}

// A real pad, as SDL's virtual joystick, read through the kit started with its devices (not headless).
class KitJoypadOptional : public ::testing::Test {
  protected:
    // The dummy drivers let SDL start without a display or sound device. Headless mode is turned
    // off before StartKit so the kit opens its devices, and the test is skipped if this SDL cannot
    // make a virtual joystick.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy video driver never gives the window focus, and SDL drops pad input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        KitTestUseHeadless(false);
        ASSERT_EQ(StartKit(), 0);
        if (!PlugIn()) GTEST_SKIP() << "no virtual joystick in this SDL: " << SDL_GetError();
    }
    void TearDown() override {
        // The pad is unplugged before the kit ends, then headless mode is restored for the other
        // tests.
        Unplug();
        EndKit();
        KitTestUseHeadless(true);
    }
    bool PlugIn() {
        // Attaches a game-controller-type joystick with 2 axes, kButtons buttons and 1 hat. The
        // result is its device index, or a negative value on failure.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, kButtons, 1);
        if (index_ < 0) return false;
        pad_ = SDL_JoystickOpen(index_);
        PumpMessages(); // the kit takes the pad up from the device event
        return pad_ != nullptr;
    }
    void Unplug() {
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        pad_ = nullptr;
        // The virtual device is detached only after its handle is closed.
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        index_ = -1;
        // Pumping lets the kit see the removal event.
        PumpMessages();
    }
    // Sets the pad and reads it the way a frame does: pump, then read.
    int Read(int hat, int x, int y, int button) {
        SDL_JoystickSetVirtualHat(pad_, 0, static_cast<Uint8>(hat));
        SDL_JoystickSetVirtualAxis(pad_, 0, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(pad_, 1, static_cast<Sint16>(y));
        // Presses only the chosen button and releases all the others. A button of -1 presses none.
        for (int j = 0; j < kButtons; ++j) SDL_JoystickSetVirtualButton(pad_, j, j == button ? 1 : 0);
        PumpMessages();
        return ReadJoypadBits(1);
    }

    static constexpr int kButtons = 16;
    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

TEST_F(KitJoypadOptional, HatAxesAndButtonsReadAsBits) {
    // Directions take bits 0 to 3, and button n takes bit 4+n: button 3 gives 1<<7, and button 15
    // gives 1<<19. A positive y axis reads as down. An offset of 6000 falls inside the dead zone,
    // while 16000 passes it. A diagonal stick sets two direction bits. Hat and stick pointing the
    // same way set a single bit.
    constexpr int kDown = 1 << 0, kLeft = 1 << 1, kRight = 1 << 2, kUp = 1 << 3;
    struct Case {
        const char* what;
        int hat, x, y, button; // button -1: none pressed
        int bits;
    };
    const Case cases[] = {
        {"centred", SDL_HAT_CENTERED, 0, 0, -1, 0},
        {"hat down", SDL_HAT_DOWN, 0, 0, -1, kDown},
        {"hat left", SDL_HAT_LEFT, 0, 0, -1, kLeft},
        {"hat right", SDL_HAT_RIGHT, 0, 0, -1, kRight},
        {"hat up", SDL_HAT_UP, 0, 0, -1, kUp},
        {"hat up and left", SDL_HAT_LEFTUP, 0, 0, -1, kUp | kLeft},
        {"stick down", SDL_HAT_CENTERED, 0, 32767, -1, kDown},
        {"stick left", SDL_HAT_CENTERED, -32768, 0, -1, kLeft},
        {"stick right", SDL_HAT_CENTERED, 32767, 0, -1, kRight},
        {"stick up", SDL_HAT_CENTERED, 0, -32768, -1, kUp},
        {"stick down-right", SDL_HAT_CENTERED, 20000, 20000, -1, kDown | kRight},
        {"stick a little off centre: the dead zone", SDL_HAT_CENTERED, 6000, -6000, -1, 0},
        {"stick past the dead zone", SDL_HAT_CENTERED, -16000, 0, -1, kLeft},
        {"hat and stick the same way", SDL_HAT_RIGHT, 32767, 0, -1, kRight},
        {"button 0", SDL_HAT_CENTERED, 0, 0, 0, 1 << 4},
        {"button 3 with the hat down", SDL_HAT_DOWN, 0, 0, 3, kDown | 1 << 7},
        {"last button", SDL_HAT_CENTERED, 0, 0, kButtons - 1, 1 << (4 + kButtons - 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.hat, c.x, c.y, c.button), c.bits) << c.what;
}

TEST_F(KitJoypadOptional, APadPluggedOutReadsNothingAndPluggedInAgainReads) {
    // The hat up gives bit 3 and button 2 gives bit 6.
    ASSERT_EQ(Read(SDL_HAT_UP, 0, 0, 2), (1 << 3) | (1 << 6));
    Unplug();
    EXPECT_EQ(ReadJoypadBits(1), 0) << "a pad that is gone holds nothing";
    ASSERT_TRUE(PlugIn());
    // The hat left gives bit 1 and button 1 gives bit 5, so the pad plugged in again reads as
    // before.
    EXPECT_EQ(Read(SDL_HAT_LEFT, 0, 0, 1), (1 << 1) | (1 << 5)) << "a pad plugged in while running is read";
}

} // namespace
