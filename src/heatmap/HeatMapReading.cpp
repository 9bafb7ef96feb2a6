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

std::optional<std::string> bestServerReading(const BestServerMap& map, std::span<const NetworkMapStation> stations,
                                             const GeoCoordinate& at) {
    // The raster's own pixel search, over the map's grid.
    const auto pixel = HeatMapRaster{map.grid, {}, 0.0, {}}.pixelAt(at);
    if (!pixel) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(pixel->first) * static_cast<std::size_t>(map.grid.columns)
                              + static_cast<std::size_t>(pixel->second);
    if (index >= map.inside.size() || !map.inside[index]) return std::nullopt;
    const double level = map.levelsDbm[index];
    if (std::isnan(level) || map.stations[index] == 0) return "No signal";
    std::string name = "Station " + std::to_string(map.stations[index]);
    for (const NetworkMapStation& station : stations) {
        if (station.number == map.stations[index]) name = station.name;
    }
    return name + " \u00b7 " + sMeterReading(level) + " \u00b7 " + TextFormat::fixed(level, 1) + " dBm";
}

}  // namespace kestrova
