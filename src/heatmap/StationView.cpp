#include "heatmap/StationView.h"

#include "geodesy/GeoMath.h"

#include <cmath>

namespace kestrova {

namespace {

// The angles both the tables and a single pixel take their sines and cosines of.
double rowLatitude(const HeatMapGrid& grid, int row) { return GeoMath::degreesToRadians(grid.latitude(row)); }

double columnDifference(const HeatMapGrid& grid, const GeoCoordinate& station, int column) {
    return GeoMath::degreesToRadians(grid.longitude(column) - station.longitude);
}

}  // namespace

StationView::StationView(const HeatMapGrid& grid, const GeoCoordinate& station)
    : sinStation_(std::sin(GeoMath::degreesToRadians(station.latitude))),
      cosStation_(std::cos(GeoMath::degreesToRadians(station.latitude))) {
    sinLatitude_.reserve(static_cast<std::size_t>(grid.rows));
    cosLatitude_.reserve(static_cast<std::size_t>(grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
        const double latitude = rowLatitude(grid, row);
        sinLatitude_.push_back(std::sin(latitude));
        cosLatitude_.push_back(std::cos(latitude));
    }
    sinLongitude_.reserve(static_cast<std::size_t>(grid.columns));
    cosLongitude_.reserve(static_cast<std::size_t>(grid.columns));
    for (int column = 0; column < grid.columns; ++column) {
        const double difference = columnDifference(grid, station, column);
        sinLongitude_.push_back(std::sin(difference));
        cosLongitude_.push_back(std::cos(difference));
    }
}

StationView::Direction StationView::toPixel(const HeatMapGrid& grid, const GeoCoordinate& station, int row,
                                            int column) {
    const double stationLatitude = GeoMath::degreesToRadians(station.latitude);
    const double latitude = rowLatitude(grid, row);
    const double difference = columnDifference(grid, station, column);
    return direction(std::sin(stationLatitude), std::cos(stationLatitude), std::sin(latitude), std::cos(latitude),
                     std::sin(difference), std::cos(difference));
}

double StationView::distanceMeters(const Direction& direction) {
    return GeoMath::earthRadiusMeters * std::atan2(std::sqrt(direction.east * direction.east + direction.north * direction.north), direction.up);
}

double StationView::cosineOfRadiusAngle(double radiusMeters) {
    return std::cos(radiusMeters / GeoMath::earthRadiusMeters);
}

}  // namespace kestrova
