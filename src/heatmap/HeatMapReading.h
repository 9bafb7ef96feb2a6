#pragma once

#include "geodesy/GeoCoordinate.h"
#include "heatmap/BestServer.h"
#include "heatmap/HeatMapRaster.h"

#include <optional>
#include <span>
#include <string>

namespace kestrova {

// What a heat map says of one point, in words: the S-meter reading and the
// level of the pixel nearest it, e.g. "S7 · -84.2 dBm"; "No signal" where the
// model predicts none; nothing outside the analysis disc or the grid. Pure
// function, independent of the process locale: thread-safe.
std::optional<std::string> heatMapReading(const HeatMapRaster& raster, const GeoCoordinate& at);

// What a network's best-server map says of one point: the best station's name
// (from `stations`, by number) before the reading, e.g. "Hilltop · S6 · -88.3 dBm";
// "No signal" inside the discs where no station is heard; nothing outside them
// or the grid. Pure function, independent of the process locale: thread-safe.
std::optional<std::string> bestServerReading(const BestServerMap& map, std::span<const NetworkMapStation> stations,
                                             const GeoCoordinate& at);

}  // namespace kestrova
