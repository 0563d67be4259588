// The program's one random generator: seeded once at start-up, each draw 0..32767, and the same
// sequence for a seed on every platform (tests seed it to replay a run).
#pragma once

void SeedRandomNumbers(unsigned seed);
int NextRandomNumber(); // 0..32767
