// The project's archive key string: the game hands it to SetArchiveKey before the kit starts, and
// pack-archive enciphers the data archives with it. Only its first 12 letters take effect.
#pragma once

constexpr const char* kDataArchiveKeyString = "quillmarchtenbrooks";
