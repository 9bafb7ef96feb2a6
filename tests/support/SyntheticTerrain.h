#pragma once

#include <cstdint>
#include <vector>

namespace kestrova::testing::SyntheticTerrain {

// A deterministic landscape of rolling hills and ridges with some ground below sea
// level and a sprinkle of -32768 voids, a function of position, so neighbouring
// cells agree on their shared edges: the `.hgt` bytes (big-endian, northern row
// first) of the side × side tile whose south-west corner is (swLatitude,
// swLongitude). Side 1201 gives 2 884 802 bytes, 3601 gives 25 934 402.
// Pure: safe from any thread.
std::vector<std::uint8_t> tileBytes(std::int64_t swLatitude, std::int64_t swLongitude, std::int64_t side);

}  // namespace kestrova::testing::SyntheticTerrain
