#include "game/random_numbers.h"

#include <cstdlib>

namespace {
unsigned long long gRandomState = 1;
} // namespace

void SeedRandomNumbers(unsigned seed) {
    gRandomState = seed;
    // Code that still draws from the standard library's generator gets the same seed.
    std::srand(seed);
}

int NextRandomNumber() {
    // The portable linear congruential generator in 32-bit arithmetic, so every platform agrees.
    gRandomState = (gRandomState * 1103515245ull + 12345ull) & 0xFFFFFFFFull;
    return static_cast<int>((gRandomState >> 16) & 0x7FFFu);
}
