// Opening an archive file (its header and table region read and deciphered, the file kept open for
// member streams) and closing any open archive.
#pragma once

#include "platform/archive/internal/archive_context.h"

// 0 when the archive is open; -1 when it is not (already open context, missing file, neither key
// deciphers the header, version above 5, a file shorter than its header or table region, tables that
// point outside their region, no memory). On failure the file is closed and no table is held; the
// context's path then names the file when one was found, and is empty when none was. `fault` (or none)
// tells a failure apart: kNotThere (no file to open), kNoMemory, or kDamaged (anything else).
int OpenArchiveStreaming(ArchiveContext* context, const char* path, const char* keyString,
                         ArchiveFault* fault = nullptr);
// Releases what an open context holds (an image held in memory is enciphered again) and clears it;
// a context that is not open is left unchanged. 0.
int CloseArchive(ArchiveContext* context);
// CloseArchive, then ClearArchiveContext. 0.
int CloseAndClearArchive(ArchiveContext* context);
