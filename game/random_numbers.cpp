#include "game/random_numbers.h"

namespace {
unsigned long long gRandomState = 1;
} // namespace

void SeedRandomNumbers(unsigned seed) {
    gRandomState = seed;
}

int NextRandomNumber() {
    // The portable linear congruential generator in 32-bit arithmetic, so every platform agrees.
    gRandomState = (gRandomState * 1103515245ull + 12345ull) & 0xFFFFFFFFull;
    return static_cast<int>((gRandomState >> 16) & 0x7FFFu);
}
