#pragma once

#include "geodesy/GeoCoordinate.h"

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace kestrova {

// The posts of a north-up grid of heights in latitude and longitude: post (0, 0)
// is the north-western one, rows run south and columns east at fixed steps. Each
// post stands for the cell around it, so the grid reaches half a step beyond its
// outer posts. A plain value.
struct GeoPostGrid {
    double northLatitude = 0.0;  // of the first row of posts
    double westLongitude = 0.0;  // of the first column of posts
    double latitudeStep = 0.0;   // degrees, > 0
    double longitudeStep = 0.0;  // degrees, > 0
    std::int64_t rows = 0;
    std::int64_t columns = 0;

    struct Bounds {
        double south = 0.0;
        double west = 0.0;
        double north = 0.0;
        double east = 0.0;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    // What the grid covers, posts' cells included.
    Bounds bounds() const;

    friend bool operator==(const GeoPostGrid&, const GeoPostGrid&) = default;
};

std::ostream& operator<<(std::ostream& out, const GeoPostGrid& grid);

// Where a point lies among a grid's posts: the north-western of the four posts
// around it, and how far it lies towards the south (rowFraction) and the east
// (columnFraction), each within [0, 1]. The four posts are (row, column) to
// (row + 1, column + 1), limited to the grid; a point in the outer half-step
// takes the height of the outer posts, as SRTM's tiles do at their edges.
struct GridPlace {
    std::int64_t row = 0;
    std::int64_t column = 0;
    double rowFraction = 0.0;
    double columnFraction = 0.0;
    friend bool operator==(const GridPlace&, const GridPlace&) = default;
};

// The place of `at` in `grid`, or none when the grid does not cover it (or it is
// not a finite position). Longitudes meet the grid modulo 360°. Pure.
std::optional<GridPlace> placeInGrid(const GeoPostGrid& grid, const GeoCoordinate& at);

}  // namespace kestrova
