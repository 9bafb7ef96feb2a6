#pragma once

#include "elevation/GeoPostGrid.h"
#include "elevation/SRTMTileNaming.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace kestrova {

// Which footprints (of the files of a terrain source, by number) meet each 1°
// cell, so that a lookup asks only the few files around its point and never all
// of them. Immutable once built: safe to share between threads.
class FootprintIndex {
public:
    FootprintIndex() = default;
    // Footprint i is file number i; each cell keeps the files in that order.
    explicit FootprintIndex(const std::vector<GeoPostGrid::Bounds>& footprints);

    // The numbers of the files whose footprint meets the cell of `at` (longitude
    // taken modulo 360°), in order; empty for none or a point that is not a position.
    std::span<const std::uint32_t> filesAround(const GeoCoordinate& at) const;

private:
    std::unordered_map<SRTMTileNaming::TileCorner, std::vector<std::uint32_t>> cells_;
};

}  // namespace kestrova
