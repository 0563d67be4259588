// The project's archive key string: the game hands it to SetArchiveKey before the kit starts, and
// pack-archive enciphers the data archives with it. Only its first 12 letters take effect. It is a build
// setting (CMake cache variable QM_ARCHIVE_KEY) so a data set made with another key needs no code change.
#pragma once

#ifndef QM_ARCHIVE_KEY
#error "QM_ARCHIVE_KEY must be set by the build"
#endif

constexpr const char* kDataArchiveKeyString = QM_ARCHIVE_KEY;
