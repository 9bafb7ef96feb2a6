#pragma once

#include "geodesy/GeoCoordinate.h"
#include "heatmap/HeatMapGrid.h"

#include <vector>

namespace kestrova {

// Where a grid's pixel centres lie as seen from a station: each centre's unit
// vector in the station's east-north-up frame, from sines and cosines kept per
// row and per column, so a pixel costs a few multiplications. The direction
// (east, north) is the great circle's initial bearing toward the pixel; `up`
// is the cosine of its angular distance. Immutable: safe to share between threads.
class StationView {
public:
    struct Direction {
        double east = 0.0;
        double north = 0.0;
        double up = 1.0;
    };

    StationView(const HeatMapGrid& grid, const GeoCoordinate& station);

    Direction toPixel(int row, int column) const {
        return direction(sinStation_, cosStation_, sinLatitude_[static_cast<std::size_t>(row)],
                         cosLatitude_[static_cast<std::size_t>(row)], sinLongitude_[static_cast<std::size_t>(column)],
                         cosLongitude_[static_cast<std::size_t>(column)]);
    }
    // The same direction from the same sines and cosines, worked out for one
    // pixel without the tables: for a caller that asks about a few pixels.
    static Direction toPixel(const HeatMapGrid& grid, const GeoCoordinate& station, int row, int column);

    // Great-circle distance on GeoMath::earthRadiusMeters.
    static double distanceMeters(const Direction& direction);
    // Within `radiusMeters` of the station: the test every heat map stage shares.
    static bool within(const Direction& direction, double cosineOfRadiusAngle) {
        return direction.up >= cosineOfRadiusAngle;
    }
    static double cosineOfRadiusAngle(double radiusMeters);

private:
    static Direction direction(double sinStation, double cosStation, double sinLat, double cosLat, double sinLon,
                               double cosLon) {
        return {cosLat * sinLon, cosStation * sinLat - sinStation * cosLat * cosLon,
                sinStation * sinLat + cosStation * cosLat * cosLon};
    }

    double sinStation_;
    double cosStation_;
    std::vector<double> sinLatitude_, cosLatitude_;    // per row
    std::vector<double> sinLongitude_, cosLongitude_;  // per column, of the difference to the station's
};

}  // namespace kestrova
