#pragma once

#include "geodesy/GeoCoordinate.h"
#include "heatmap/HeatMapRaster.h"

#include <optional>
#include <string>

namespace kestrova {

// What a heat map says of one point, in words: the S-meter reading and the
// level of the pixel nearest it, e.g. "S7 · -84.2 dBm"; "No signal" where the
// model predicts none; nothing outside the analysis disc or the grid. Pure
// function, independent of the process locale: thread-safe.
std::optional<std::string> heatMapReading(const HeatMapRaster& raster, const GeoCoordinate& at);

}  // namespace kestrova
