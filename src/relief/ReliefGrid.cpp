#include "relief/ReliefGrid.h"

#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova::ReliefGrid {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;
// Web Mercator stops here; beyond it the projection runs off to infinity.
constexpr double mercatorLimitDegrees = 85.05112878;

double latitudeOfMercatorY(double y) { return (2.0 * std::atan(std::exp(y)) - std::numbers::pi / 2.0) / radiansPerDegree; }

}  // namespace

double webMercatorY(double latitudeDegrees) {
    const double limited = std::clamp(latitudeDegrees, -mercatorLimitDegrees, mercatorLimitDegrees);
    return std::log(std::tan(std::numbers::pi / 4.0 + limited * radiansPerDegree / 2.0));
}

std::vector<double> rowLatitudes(const GeoArea& area, int rows, ReliefRowSpacing spacing) {
    std::vector<double> latitudes(static_cast<std::size_t>(std::max(rows, 0)));
    if (spacing == ReliefRowSpacing::webMercator) {
        const double north = webMercatorY(area.northDegrees);
        const double south = webMercatorY(area.southDegrees);
        for (int row = 0; row < rows; ++row) {
            latitudes[static_cast<std::size_t>(row)] = latitudeOfMercatorY(north - (row + 0.5) / rows * (north - south));
        }
    } else {
        for (int row = 0; row < rows; ++row) {
            latitudes[static_cast<std::size_t>(row)] =
                area.northDegrees - (row + 0.5) / rows * (area.northDegrees - area.southDegrees);
        }
    }
    return latitudes;
}

std::vector<double> columnLongitudes(const GeoArea& area, int columns) {
    std::vector<double> longitudes(static_cast<std::size_t>(std::max(columns, 0)));
    for (int column = 0; column < columns; ++column) {
        longitudes[static_cast<std::size_t>(column)] =
            area.westDegrees + (column + 0.5) / columns * (area.eastDegrees - area.westDegrees);
    }
    return longitudes;
}

bool isDrawable(const GeoArea& area) {
    return std::isfinite(area.westDegrees) && std::isfinite(area.eastDegrees) && area.southDegrees >= -90.0 &&
           area.northDegrees <= 90.0 && area.southDegrees < area.northDegrees && area.westDegrees < area.eastDegrees;
}

double metersPerDegree() { return GeoMath::earthRadiusMeters * radiansPerDegree; }

}  // namespace kestrova::ReliefGrid
