#pragma once

#include "geodesy/GeoCoordinate.h"

#include <filesystem>
#include <optional>

namespace kestrova {

class SRTMElevationProvider;

// The north-south spacing of the posts that answer at a place, in arc-seconds,
// and the file of the elevation model they belong to (empty for an SRTM tile).
// A plain value.
struct TerrainPostSpacing {
    double arcSeconds = 0.0;
    std::filesystem::path file;
    friend bool operator==(const TerrainPostSpacing&, const TerrainPostSpacing&) = default;
};

// The spacing of the posts of the tile a provider holds for the cell of `at`,
// in arc-seconds (1 for a 3601 × 3601 tile, 3 for 1201 × 1201), from memory or
// the disk cache, never the network; none when the provider holds no tile for
// it (not loaded yet, or sea). Throws as SRTMElevationProvider::heldCell does.
// Safe from any thread.
std::optional<double> heldPostSpacingArcSeconds(SRTMElevationProvider& provider, const GeoCoordinate& at);

}  // namespace kestrova
