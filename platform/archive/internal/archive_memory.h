// Archives held in memory: the caller's image is deciphered in place while the archive is open and
// enciphered again when it closes, so the caller gets back exactly what it gave.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/archive/internal/archive_context.h"

// 0 when open; -1 when not, with the image byte for byte as given (already open context, image too
// short or above 2^31 - 1 bytes, neither key deciphers the header, version above 5, tables or members
// outside the image).
int OpenArchiveFromMemory(ArchiveContext* context, void* image, std::size_t imageSize, const char* keyString);
// Version 5: XORs the stored bytes of every file in the directory and below it. 0; -1 for a context
// that is not held in memory. Versions 0 to 4: nothing, 0.
int XorFileDataTree(ArchiveContext* context, const std::uint8_t* directory);
// The image of an archive held in memory; none for any other context.
void* GetArchiveImage(const ArchiveContext* context);
// The place of the file in the image (dataStart + dataAddress) and its dataSize. 0, or -1 when there is
// no file at the path (outputs untouched).
int GetFileDataLocation(ArchiveContext* context, const char* path, std::uint32_t* offset,
                        std::uint32_t* size);
// Closing half of CloseArchive for an image: enciphers the image again as it was given.
void EncipherArchiveImageAgain(ArchiveContext* context);
