// Wildcard names as a folder search takes them: '*' any run of characters (none included), '?' exactly
// one character, every other character itself; the pattern "*.*" alone names every entry, with an
// extension or not. Double-byte characters count as one character.
#pragma once

// 0 when `name` matches `pattern`, -1 when not. Bytes are compared as given, so callers upper-case
// both sides for a match without regard to case. `charSetCode` picks the lead bytes (0..4).
int MatchWildcardBytes(const char* name, const char* pattern, int charSetCode);
