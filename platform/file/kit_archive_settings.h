// The kit's public archive settings, made before StartKit; they forward to the archive reader.
#pragma once

int SetArchivesEnabled(int use);
int SetArchiveFileExtension(const char* ext);
int SetArchiveKey(const char* key);
