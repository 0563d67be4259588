/*
 * Checks the generator behind SeedRandomNumbers and NextRandomNumber: a seed fixes the whole
 * sequence, and every draw lies in 0 to 32767.
 */
#include <gtest/gtest.h>

#include "game/random_numbers.h"

namespace {

TEST(RandomNumbers, TheSameSequenceForASeedOnEveryPlatform) {
    // The portable generator's well-known first draws for seed 1.
    SeedRandomNumbers(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int value : expected) EXPECT_EQ(NextRandomNumber(), value);

    // Seeding again with the same value must restart the sequence, so 100 recorded draws come back
    // in order.
    SeedRandomNumbers(0xDEADBEEFu);
    int first[100];
    for (int& v : first) v = NextRandomNumber();
    SeedRandomNumbers(0xDEADBEEFu);
    for (int v : first) EXPECT_EQ(NextRandomNumber(), v);
}

// With 200000 draws, both ends of the range should be come within 10 of 0 and of 32767.
TEST(RandomNumbers, DrawsStayWithinTheRangeAndReachBothEnds) {
    SeedRandomNumbers(12345);
    int low = 32767, high = 0;
    for (int i = 0; i < 200000; ++i) {
        const int v = NextRandomNumber();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, 32757);
}

} // namespace
