#include "heatmap/HeatMapGrid.h"

#include "base/TextFormat.h"
#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova {

double HeatMapGrid::spacingMeters() const {
    return GeoMath::degreesToRadians(spacingDegrees) * GeoMath::earthRadiusMeters;
}

std::ostream& operator<<(std::ostream& out, const HeatMapGrid& grid) {
    return out << "HeatMapGrid{" << grid.rows << " x " << grid.columns << " from (" << grid.latitude(0) << ", "
               << grid.longitude(0) << ") every " << grid.spacingDegrees << " deg, coarsening " << grid.coarsening
               << "}";
}

namespace HeatMapGrids {

namespace {

// The disc's extent in degrees: south, north, west, east.
struct Extent {
    double south, north, west, east;
};

Extent discExtent(const GeoCoordinate& station, double radiusMeters) {
    const double angle = radiusMeters / GeoMath::earthRadiusMeters;
    const double angleDegrees = GeoMath::radiansToDegrees(angle);
    const double north = station.latitude + angleDegrees;
    const double south = station.latitude - angleDegrees;
    // A cap reaching a pole spans every longitude; otherwise its widest parallel
    // reaches asin(sin δ / cos φ) either way.
    double halfWidth = 180.0;
    if (north < 90.0 && south > -90.0) {
        const double ratio = std::sin(angle) / std::cos(GeoMath::degreesToRadians(station.latitude));
        halfWidth = ratio >= 1.0 ? 180.0 : GeoMath::radiansToDegrees(std::asin(ratio));
    }
    return {std::max(south, -90.0), std::min(north, 90.0), station.longitude - halfWidth,
            station.longitude + halfWidth};
}

std::string ordinal(int n) {
    const int lastTwo = n % 100;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

}  // namespace

HeatMapGrid covering(const GeoCoordinate& station, double radiusMeters, double postSpacingArcSeconds,
                     int maximumSidePixels) {
    if (!isWithinRange(station)) throw HeatMapError("The station's location is out of range.");
    if (!(radiusMeters > 0.0) || !(radiusMeters <= maximumRadiusMeters)) {
        throw HeatMapError("The heat map needs a radius above 0 and up to "
                           + TextFormat::fixed(maximumRadiusMeters / 1000.0, 0) + " km.");
    }
    if (!(postSpacingArcSeconds >= finestPostSpacingArcSeconds &&
          postSpacingArcSeconds <= coarsestPostSpacingArcSeconds)) {
        throw HeatMapError("The terrain's post spacing must lie between "
                           + TextFormat::general(finestPostSpacingArcSeconds) + " and "
                           + TextFormat::general(coarsestPostSpacingArcSeconds) + " arc-seconds.");
    }
    if (maximumSidePixels < 2) throw HeatMapError("The heat map needs at least 2 pixels a side.");

    const Extent extent = discExtent(station, radiusMeters);
    const double postDegrees = postSpacingArcSeconds / 3600.0;
    // Every post first; a grid too large skips posts, by the smallest whole
    // factor for which rounding out to whole posts still fits.
    for (int coarsening = 1;;) {
        const double spacing = postDegrees * coarsening;
        const auto north = static_cast<std::int64_t>(std::ceil(extent.north / spacing));
        const auto south = static_cast<std::int64_t>(std::floor(extent.south / spacing));
        const auto west = static_cast<std::int64_t>(std::floor(extent.west / spacing));
        const auto east = static_cast<std::int64_t>(std::ceil(extent.east / spacing));
        const std::int64_t rows = north - south + 1;
        const std::int64_t columns = east - west + 1;
        const std::int64_t side = std::max(rows, columns);
        if (side <= maximumSidePixels) {
            return HeatMapGrid{north, west, spacing, static_cast<int>(rows), static_cast<int>(columns), coarsening};
        }
        // The side shrinks about in proportion; the + 1 guarantees progress.
        const auto proportional = static_cast<int>(
            static_cast<double>(coarsening) * static_cast<double>(side - 2) / static_cast<double>(maximumSidePixels));
        coarsening = std::max(coarsening + 1, proportional);
    }
}

std::string coarseningNotice(const HeatMapGrid& grid, int maximumSidePixels) {
    if (grid.coarsening <= 1) return {};
    const std::string side = std::to_string(maximumSidePixels);
    return "The heat map is capped at " + side + " \u00d7 " + side + " pixels: it uses every "
           + ordinal(grid.coarsening) + " terrain post (" + TextFormat::fixed(grid.spacingMeters(), 0)
           + " m apart).";
}

}  // namespace HeatMapGrids
}  // namespace kestrova
