#pragma once

#include <iosfwd>
#include <map>
#include <string>

namespace kestrova {

// For one bearing, the farthest distance in metres at which each band (by id)
// was met; 0 when never. Consumers treat a missing id like 0.
// Immutable value: safe to share between threads.
struct BearingSample {
    double bearingDegrees = 0.0;
    std::map<std::string, double> bandBoundaries;

    friend bool operator==(const BearingSample&, const BearingSample&) = default;
};

std::ostream& operator<<(std::ostream& out, const BearingSample& sample);

}  // namespace kestrova
