#pragma once

#include "geodesy/GeoCoordinate.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace kestrova {

// The pixels of a heat map: a latitude/longitude grid whose pixel centres are
// posts of the elevation data (every `coarsening`-th post), row 0 northernmost,
// column 0 westernmost. Posts lie at whole multiples of the post spacing from
// 0°, as SRTM cells start at whole degrees. Longitudes run on past ±180° when
// the area crosses the antimeridian. Plain value: safe to copy between threads.
struct HeatMapGrid {
    std::int64_t northIndex = 0;  // row 0 lies at northIndex × spacingDegrees
    std::int64_t westIndex = 0;   // column 0 lies at westIndex × spacingDegrees
    double spacingDegrees = 0.0;  // between neighbouring pixel centres, both ways
    int rows = 0;
    int columns = 0;
    int coarsening = 1;  // posts per pixel side

    double latitude(int row) const { return static_cast<double>(northIndex - row) * spacingDegrees; }
    double longitude(int column) const { return static_cast<double>(westIndex + column) * spacingDegrees; }
    GeoCoordinate centre(int row, int column) const { return {latitude(row), longitude(column)}; }
    std::size_t pixelCount() const { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns); }
    double postSpacingArcSeconds() const { return spacingDegrees * 3600.0 / coarsening; }
    // The spacing along a meridian, metres on the spherical earth.
    double spacingMeters() const;

    friend bool operator==(const HeatMapGrid&, const HeatMapGrid&) = default;
};

std::ostream& operator<<(std::ostream& out, const HeatMapGrid& grid);

// A heat map that can't be made from its inputs: what() is the sentence shown
// to the user. Immutable value.
class HeatMapError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace HeatMapGrids {

inline constexpr int maximumSide = 4096;
inline constexpr double maximumRadiusMeters = 1'000'000.0;
// The post spacings a grid can lie on, in arc-seconds.
inline constexpr double finestPostSpacingArcSeconds = 0.1;
inline constexpr double coarsestPostSpacingArcSeconds = 3600.0;

// The grid of posts `postSpacingArcSeconds` apart covering the bounding box of
// the disc of `radiusMeters` around `station`, every post while both sides fit
// in `maximumSidePixels`, else every k-th post for the smallest whole k that
// fits. Throws HeatMapError for a station out of range, a radius that is not
// positive or beyond maximumRadiusMeters, a spacing outside 0.1" to 1°
// (finestPostSpacingArcSeconds to coarsestPostSpacingArcSeconds), or a
// side limit below 2. Pure: thread-safe.
HeatMapGrid covering(const GeoCoordinate& station, double radiusMeters, double postSpacingArcSeconds,
                     int maximumSidePixels = maximumSide);

// One line saying that the grid skips posts, e.g. "The heat map is capped at
// 4096 × 4096 pixels: it uses every 4th terrain post (123 m apart)."; empty for
// a grid of every post. Pure: thread-safe.
std::string coarseningNotice(const HeatMapGrid& grid, int maximumSidePixels = maximumSide);

}  // namespace HeatMapGrids
}  // namespace kestrova
