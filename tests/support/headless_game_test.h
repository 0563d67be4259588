// A suite of tests on the game started once, headless, for the whole suite.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

class HeadlessGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartGameHeadless()); }
    static void TearDownTestSuite() { StopGameHeadless(); }
};
