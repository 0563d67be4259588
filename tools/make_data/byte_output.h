// Little-endian fields into byte buffers, and buffers out to files, for the data-set writers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Appends v as 2 or 4 little-endian bytes.
void AppendLe16(std::vector<std::uint8_t>& out, std::uint32_t v);
void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v);
// Appends the four characters of a chunk tag.
void AppendTag(std::vector<std::uint8_t>& out, const char* tag);
// Stores v as 4 little-endian bytes at out[at..at+3], which must exist.
void StoreLe32At(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v);

// Writes bytes as the whole of path, replacing any file there. False with a reason in error.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);
// Writes bytes to path only when no file is there yet; a file already there is kept and counts as done.
bool WriteNewFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);
