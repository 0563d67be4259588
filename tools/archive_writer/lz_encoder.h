// The LZ encoder of the archive builder: produces blocks that DecodeArchiveLz turns back into the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One LZ block (header included) holding the bytes. The escape code is the input's rarest byte value.
std::vector<std::uint8_t> EncodeArchiveLz(const std::uint8_t* data, std::size_t size);
