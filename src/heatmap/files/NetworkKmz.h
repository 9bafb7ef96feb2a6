#pragma once

#include "engine/CoverageBand.h"
#include "heatmap/BestServer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The network's best-server map for Google Earth: a KMZ (zip, written with
// GDAL's zip writer) holding doc.kml, the picture as a PNG ground overlay over
// the grid's area (each pixel its best station's colour, more opaque the
// stronger its level, as HeatMapColors rises over `bands`; nothing where no
// station is heard), the legend picture as a screen overlay in the lower left,
// and a placemark per station. Functions: safe from any thread.
namespace kestrova::NetworkKmz {

struct Contents {
    std::span<const CoverageBand> bands;
    std::span<const NetworkMapStation> stations;
    // A PNG of the legend; none when empty.
    std::vector<std::uint8_t> legendPng;
    std::string title = "Best server";
};

// The coloured picture as PNG bytes, one pixel per grid pixel.
std::vector<std::uint8_t> overlayPng(const BestServerMap& map, std::span<const CoverageBand> bands);

// The KML document that places the overlay, the legend and the stations.
std::string kml(const BestServerMap& map, const Contents& contents);

// Throws std::runtime_error when GDAL can't make the pictures or the archive.
std::vector<std::uint8_t> bytes(const BestServerMap& map, const Contents& contents);

}  // namespace kestrova::NetworkKmz
