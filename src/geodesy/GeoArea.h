#pragma once

#include <iosfwd>

namespace kestrova {

// A geographic rectangle in degrees (south < north, west < east; no crossing of
// the antimeridian). A plain value.
struct GeoArea {
    double southDegrees = 0.0;
    double westDegrees = 0.0;
    double northDegrees = 0.0;
    double eastDegrees = 0.0;

    friend bool operator==(const GeoArea&, const GeoArea&) = default;
};

std::ostream& operator<<(std::ostream& out, const GeoArea& area);

}  // namespace kestrova
