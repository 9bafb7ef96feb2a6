#include "elevation/GeoPostGrid.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova {

GeoPostGrid::Bounds GeoPostGrid::bounds() const {
    return {northLatitude - (static_cast<double>(rows) - 0.5) * latitudeStep, westLongitude - 0.5 * longitudeStep,
            northLatitude + 0.5 * latitudeStep,
            westLongitude + (static_cast<double>(columns) - 0.5) * longitudeStep};
}

std::ostream& operator<<(std::ostream& out, const GeoPostGrid& grid) {
    return out << "GeoPostGrid{north " << grid.northLatitude << " west " << grid.westLongitude << " steps "
               << grid.latitudeStep << " x " << grid.longitudeStep << ", " << grid.rows << " x " << grid.columns
               << "}";
}

namespace {

// `longitude` moved by whole turns into [west, east] when a turn gets it there.
double longitudeToward(double longitude, double west, double east) {
    if (longitude < west) longitude += 360.0 * std::ceil((west - longitude) / 360.0);
    if (longitude > east) longitude -= 360.0 * std::ceil((longitude - east) / 360.0);
    return longitude;
}

// The first of the two posts around `index` (a fractional post number limited to
// [0, last]) and the fraction towards the second.
std::pair<std::int64_t, double> between(double index, std::int64_t last) {
    if (last == 0) return {0, 0.0};
    const auto first = std::min(static_cast<std::int64_t>(index), last - 1);
    return {first, index - static_cast<double>(first)};
}

}  // namespace

std::optional<GridPlace> placeInGrid(const GeoPostGrid& grid, const GeoCoordinate& at) {
    if (grid.rows < 1 || grid.columns < 1 || !std::isfinite(at.latitude) || !std::isfinite(at.longitude)) {
        return std::nullopt;
    }
    const GeoPostGrid::Bounds bounds = grid.bounds();
    const double longitude = longitudeToward(at.longitude, bounds.west, bounds.east);
    if (!(at.latitude >= bounds.south && at.latitude <= bounds.north && longitude >= bounds.west &&
          longitude <= bounds.east)) {
        return std::nullopt;
    }
    const std::int64_t lastRow = grid.rows - 1;
    const std::int64_t lastColumn = grid.columns - 1;
    const double row = std::clamp((grid.northLatitude - at.latitude) / grid.latitudeStep, 0.0,
                                  static_cast<double>(lastRow));
    const double column = std::clamp((longitude - grid.westLongitude) / grid.longitudeStep, 0.0,
                                     static_cast<double>(lastColumn));
    const auto [r, fr] = between(row, lastRow);
    const auto [c, fc] = between(column, lastColumn);
    return GridPlace{r, c, fr, fc};
}

}  // namespace kestrova
