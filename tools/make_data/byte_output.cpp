/*
 * Puts little-endian numbers and four-character tags into growing byte buffers, and writes
 * finished buffers to files. Both file writers go through one helper that opens, writes the whole
 * buffer and closes. The only difference between them is the open mode and whether an existing
 * file counts as success.
 */
#include "tools/make_data/byte_output.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/kit_byte_order.h"

namespace {

bool WriteWithMode(const std::string& path, const std::vector<std::uint8_t>& bytes, const char* mode,
                   bool keepExisting, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    // With "wbx" an existing file makes fopen fail with EEXIST; that case returns true and leaves
    // the file untouched.
    if (f == nullptr && keepExisting && errno == EEXIST) return true;
    if (f == nullptr) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The fclose result is checked too, because buffered bytes may only fail to reach the file
    // when it is closed.
    if (std::fclose(f) != 0 || !ok) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

void AppendLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Only the low 16 bits of v are kept; higher bits are dropped.
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low half first, so 0x12345678 appends 78 56 34 12.
    AppendLe16(out, v & 0xFFFF);
    AppendLe16(out, v >> 16);
}

void AppendTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Copies exactly four bytes and no terminator; tag must hold at least four characters.
    out.insert(out.end(), tag, tag + 4);
}

void StoreLe32At(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    StoreLe32(&out[at], v);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return WriteWithMode(path, bytes, "wb", false, error);
}

bool WriteNewFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    // "x": the open fails rather than truncating a file that is already there.
    return WriteWithMode(path, bytes, "wbx", true, error);
}
