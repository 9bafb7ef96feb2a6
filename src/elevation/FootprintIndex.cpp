#include "elevation/FootprintIndex.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// A whole-degree longitude in [-180, 180).
std::int64_t wrappedLongitude(std::int64_t longitude) {
    if (longitude >= -180 && longitude < 180) return longitude;
    return ((longitude + 180) % 360 + 360) % 360 - 180;
}

}  // namespace

FootprintIndex::FootprintIndex(const std::vector<GeoPostGrid::Bounds>& footprints) {
    for (std::size_t file = 0; file < footprints.size(); ++file) {
        const GeoPostGrid::Bounds& b = footprints[file];
        if (!(b.south <= b.north && b.west <= b.east) || !std::isfinite(b.west) || !std::isfinite(b.east)) continue;
        const auto south = static_cast<std::int64_t>(std::floor(std::max(b.south, -90.0)));
        const auto north = static_cast<std::int64_t>(std::floor(std::min(b.north, 90.0)));
        const auto west = static_cast<std::int64_t>(std::floor(b.west));
        // A footprint all the way round meets each longitude once.
        const auto east = std::min(static_cast<std::int64_t>(std::floor(b.east)), west + 359);
        for (std::int64_t lat = south; lat <= north; ++lat) {
            for (std::int64_t lon = west; lon <= east; ++lon) {
                cells_[{lat, wrappedLongitude(lon)}].push_back(static_cast<std::uint32_t>(file));
            }
        }
    }
}

std::span<const std::uint32_t> FootprintIndex::filesAround(const GeoCoordinate& at) const {
    if (!(std::abs(at.latitude) <= 90.0 && std::abs(at.longitude) <= 1e9)) return {};
    const SRTMTileNaming::TileCorner cell = SRTMTileNaming::cellOf(at);
    const auto found = cells_.find({cell.lat, wrappedLongitude(cell.lon)});
    if (found == cells_.end()) return {};
    return found->second;
}

}  // namespace kestrova
