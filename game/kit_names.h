// What the kit learns from the game before it starts: the program name its messages begin with and the
// installed fonts that draw the two faces the game names.
#pragma once

// The two font faces the game draws its text with, as code page 932 bytes.
extern const char kGothicFaceName[];
extern const char kPopFaceName[];

// Kit start-up calls this first; anything that starts the kit on the game's behalf (tests, benchmarks)
// calls it too. Repeating it is harmless.
void HandGameNamesToKit();
