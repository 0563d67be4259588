// The stand-in stage maps: four layers of 239 x 239 little-endian int32 cells at fixed offsets.
#pragma once
#include <cstdint>
#include <string>

#include "tools/output_policy/output_policy.h"
#include <vector>

constexpr int kMapFileCells = 239;
constexpr std::size_t kTileLayerOffset = 10001;
constexpr std::size_t kSolidLayerOffset = 260001;
constexpr std::size_t kNoEntryLayerOffset = 488485;
constexpr std::size_t kObjectLayerOffset = 1010001;
constexpr std::size_t kMapFileSize = kObjectLayerOffset + 4u * kMapFileCells * kMapFileCells; // 1238485

// Walls stay on the border and in the far corner of the map (cells from kDecorFirstCell on), away
// from the stages' start points and placements, which all lie nearer the top-left.
constexpr int kBorderCells = 4;
constexpr int kDecorFirstCell = 150;

// The bytes of map file n (2..8).
std::vector<std::uint8_t> BuildMapFile(int n);
bool WriteMapFiles(const std::string& dataDir, const OutputPolicy& policy, std::string* error);
