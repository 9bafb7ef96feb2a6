#include "heatmap/HeatMapReading.h"

#include "base/TextFormat.h"
#include "cb/ContactReportText.h"

#include <cmath>

namespace kestrova {

std::optional<std::string> heatMapReading(const HeatMapRaster& raster, const GeoCoordinate& at) {
    const auto pixel = raster.pixelAt(at);
    if (!pixel || !raster.covered(pixel->first, pixel->second)) return std::nullopt;
    const double level = raster.level(pixel->first, pixel->second);
    if (std::isnan(level)) return "No signal";
    return sMeterReading(level) + " \u00b7 " + TextFormat::fixed(level, 1) + " dBm";
}

}  // namespace kestrova
