// Helpers shared by the archive suites: a sample tree, and reading a member's bytes
// straight from an open archive (independent of the member-stream layer).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/archive/archive_lz.h"
#include "platform/archive/internal/archive_names.h"
#include "platform/archive/internal/archive_open.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_archives.h"
#include "tools/archive_writer/archive_writer.h"

namespace archive_test {

using test_archives::Bytes;
using test_archives::Folder;

// A file member with fixed creation and write times, for the suites that read the times back.
inline ArchiveWriterNode File(const std::string& name, std::vector<std::uint8_t> data) {
    ArchiveWriterNode node = test_archives::File(name, std::move(data));
    node.creationTime = 132000000000000000ull;
    node.lastWriteTime = 132000000000000000ull + 10000000ull;
    return node;
}

// A picture-like block: long runs of one colour with a few patterned rows, as sprite sheets have.
inline std::vector<std::uint8_t> SheetLikeBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t row = i / 384;
        bytes[i] =
            (row % 16 == 3) ? static_cast<std::uint8_t>((i * 7 + row) & 0xFF) : (i % 3 == 1 ? 0xFF : 0x00);
    }
    return bytes;
}

// "表示.txt" in code page 932: the second byte of the first character is '\'.
inline std::string TwoByteName() {
    return std::string("\x95\x5C\x8E\xA6.txt");
}

// The sample tree every round trip uses: files at the root and two levels down, an empty file, a
// compressible sheet and a name with double-byte characters.
inline ArchiveWriterNode SampleTree() {
    std::vector<std::uint8_t> pattern(3000);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 3));
    return Folder("", {
                          File("Shot01.wav", Bytes("RIFF....WAVEfmt shot one")),
                          Folder("Data", {Folder("Sub", {File("deep.bin", pattern)}),
                                          File("readme.txt", Bytes("read me, the archive said"))}),
                          File("empty.bin", {}),
                          File("sheet.bmp", SheetLikeBytes(40000)),
                          File(TwoByteName(), Bytes("double-byte name")),
                      });
}

// A member's bytes read from the archive file: deciphered at its key position and decoded when stored
// compressed. False when it is not there or does not decode.
inline bool ReadMemberDirect(ArchiveContext* context, const char* path, std::vector<std::uint8_t>* out) {
    const std::uint8_t* bytes = FindFileEntry(context, path);
    if (bytes == nullptr) return false;
    const ArchiveFileEntry entry = LoadArchiveFileEntry(bytes, context->version);
    const bool compressed = entry.compressedSize != kArchiveStoredPlain;
    const std::uint32_t stored = compressed ? entry.compressedSize : entry.dataSize;
    std::vector<std::uint8_t> raw(stored);
    const std::uint64_t at = static_cast<std::uint64_t>(context->dataStart) + entry.dataAddress;
    if (context->inMemory) {
        std::copy(context->image + at, context->image + at + stored, raw.begin());
    } else {
        std::ifstream in(context->path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(raw.data()), stored);
        if (!in) return false;
        XorWithArchiveKey(raw.data(), raw.size(), context->version >= 5 ? entry.dataSize : at, &context->key);
    }
    if (!compressed) {
        *out = raw;
        return true;
    }
    out->assign(entry.dataSize, 0);
    return DecodeArchiveLzBounded(raw.data(), raw.size(), out->data(), out->size()) == entry.dataSize;
}

} // namespace archive_test
