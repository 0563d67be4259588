// Names inside an archive: the search form of one path component, and the lookups that walk the
// directory tables of an open archive.
#pragma once
#include <cstdint>

#include "platform/archive/internal/archive_context.h"

struct NameSearchKey {
    std::uint8_t upperName[1024];
    std::uint16_t checksum;
    std::uint16_t nameUnits; // 0 only for a component too long to key, which matches nothing
};

// The length of the character at `text` by an archive's character set (its charSetCode): 2 for a lead
// byte with a byte after it, else 1. The archive's names, their keys and the paths of its members all
// split by this rule, so a '\' or a-z after a lead byte is part of the character, unchanged.
int ArchiveCharLength(const char* text, int charSetCode);
// Upper-cases a-z in place by the same rule, as the archive's stored upper-case names were made.
void UpperCaseArchiveName(char* text, int charSetCode);

// Builds the key of the component that starts at text (up to NUL, '\' or '/') by the archive's
// character set. consumed (optional) receives the component's length in bytes. 0; -1 when the
// component is longer than 1023 bytes: the key then matches nothing, and consumed still spans it.
int MakeNameSearchKey(const char* text, NameSearchKey* key, const ArchiveContext* archive, int* consumed);
// True when the name record at the given offset of the name table matches the key.
bool ArchiveNameMatches(const ArchiveContext* archive, std::uint32_t nameOffset, const NameSearchKey* key);

// Enters the subdirectory of the current directory with that name: 0, or -1 (nothing changes).
int EnterSubdirectory(ArchiveContext* archive, const NameSearchKey* key);
// Moves the current directory along the path: 0, or -1. keyOut (optional) receives the key of the last
// component handled.
int ChangeArchiveDirectory(ArchiveContext* archive, const char* path, int restoreOnFailure,
                           NameSearchKey* keyOut);
// The file entry at the path (relative to the current directory, which is left as it was), or none.
// The result points at the entry's bytes in the file table; read it with LoadArchiveFileEntry.
const std::uint8_t* FindFileEntry(ArchiveContext* archive, const char* path);

// The entry at the index of a directory record (the caller keeps index below its entryCount).
const std::uint8_t* ArchiveDirectoryEntry(const ArchiveContext* archive, const std::uint8_t* directory,
                                          std::uint32_t index);
// The name record's upper-case name (zero-filled) and its name as stored (NUL-terminated); both lie in
// the table region of an archive that opened.
const char* ArchiveUpperName(const ArchiveContext* archive, std::uint32_t nameOffset);
const char* ArchiveStoredName(const ArchiveContext* archive, std::uint32_t nameOffset);
