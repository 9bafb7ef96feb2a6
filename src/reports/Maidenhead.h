#pragma once

#include "geodesy/GeoCoordinate.h"

#include <optional>
#include <string_view>

namespace kestrova {

// A Maidenhead locator's square: its centre, its half extents and the distance
// from the centre to a corner (how far off the centre a station in it may be).
// Plain value.
struct MaidenheadSquare {
    GeoCoordinate centre;
    double halfHeightDegrees = 0.0;
    double halfWidthDegrees = 0.0;
    double halfDiagonalMeters = 0.0;
};

// The square of a locator of 4, 6, 8 or 10 characters in any case ("JO62",
// "JO62qm", "JO62QM58", "JO62QM58TX"): field letters A-R, square digits,
// subsquare letters A-X, extended digits, extended letters A-X. Nothing for any
// other text. Pure function: thread-safe.
std::optional<MaidenheadSquare> maidenheadSquare(std::string_view locator);

}  // namespace kestrova
