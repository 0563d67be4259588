// A started headless kit for one test, ended and reset afterwards so tests do not see each other's state.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/kit_names.h"
#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"

class HeadlessKit : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        KitTestUseHeadless(true);
        HandGameNamesToKit();
        ASSERT_EQ(StartKit(), 0);
    }
    void TearDown() override {
        EndKit();
        KitTestReleaseAllKeys();
        KitTestEndPumpAfter(0);
        KitTestSetFrameHook(nullptr, nullptr);
        KitTestClearSoundLog();
        SetBlendMode(0, 255);
    }
};
