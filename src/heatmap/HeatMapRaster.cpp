#include "heatmap/HeatMapRaster.h"

#include "heatmap/StationView.h"

#include <cmath>

namespace kestrova {

std::optional<std::pair<int, int>> HeatMapRaster::pixelAt(const GeoCoordinate& at) const {
    if (!(grid.spacingDegrees > 0.0)) return std::nullopt;
    const double row = std::round((grid.latitude(0) - at.latitude) / grid.spacingDegrees);
    // The grid's longitudes may run past ±180°: take the turn that lands on it.
    double offset = std::fmod(at.longitude - grid.longitude(0), 360.0);
    if (offset < -0.5 * grid.spacingDegrees) offset += 360.0;
    const double column = std::round(offset / grid.spacingDegrees);
    if (!(row >= 0.0 && row < grid.rows && column >= 0.0 && column < grid.columns)) return std::nullopt;
    return std::pair{static_cast<int>(row), static_cast<int>(column)};
}

bool HeatMapRaster::covered(int row, int column) const {
    // The computation's own disc test, so that a reading never disagrees with the map.
    return StationView::within(StationView::toPixel(grid, station, row, column),
                               StationView::cosineOfRadiusAngle(radiusMeters));
}

}  // namespace kestrova
