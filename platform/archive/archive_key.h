// The archive key: derived from the key string when an archive opens, and the XOR cipher that every
// byte of an archive file passes through, keyed by its position.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/kit_plain_file.h"

struct ArchiveKey {
    std::uint8_t bytes[12];
};

// Fills the key from the key string (none or empty: the no-key fill), then scrambles it.
void DeriveArchiveKey(const char* keyString, ArchiveKey* out);
// 12 copies of the fallback byte, unscrambled.
void MakeFallbackArchiveKey(ArchiveKey* out);
// XORs length bytes in place, byte i with key byte (position + i) mod 12.
void XorWithArchiveKey(void* buffer, std::size_t length, std::uint64_t position, const ArchiveKey* key);
// Reads length bytes from the file's current position and deciphers them at the position (-1: the
// file's current position). 0 when all length bytes were read; -1 when fewer were there, and then the
// buffer is zero-filled rather than holding unread bytes run through the cipher.
int ReadDecrypted(PlainFile* file, std::int64_t position, void* buffer, std::size_t length,
                  const ArchiveKey* key);
