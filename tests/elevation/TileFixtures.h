#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrova::testing {

// A side x side `.hgt` tile (big-endian heights, northern row first) of smooth
// rolling hills between about 50 and 650 m; `seed` shifts the pattern so that
// neighbouring cells differ. Includes a few void samples (-32768).
std::vector<std::uint8_t> syntheticTileBytes(int side, int seed);

// A single-member gzip file of `data` (fast compression level).
std::vector<std::uint8_t> gzipped(std::span<const std::uint8_t> data);

// A gzip file of a few hundred kilobytes that inflates to at least
// `inflatedBytes` zero bytes; its trailer claims an uncompressed size of 0.
std::vector<std::uint8_t> gzipBomb(std::uint64_t inflatedBytes);

// Pure functions: safe from any thread.

}  // namespace kestrova::testing
