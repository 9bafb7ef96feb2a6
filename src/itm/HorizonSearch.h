#pragma once

#include "itm/ItmProfile.h"
#include "itm/SampleDistances.h"

#include <array>

// Where each antenna's radio horizon lies on the profile, over an earth of
// the given effective curvature. Pure functions: safe from any thread.
namespace kestrova::itm::HorizonSearch {

// Index 0 is the transmitter, index 1 the receiver. Plain value.
struct Horizons {
    // Elevation angle of the horizon ray above the local horizontal, radians.
    std::array<double, 2> anglesRadians{};
    // Distance from the antenna to its horizon; the whole path when the
    // other antenna is in sight.
    std::array<double, 2> distancesMeters{};
};

// Each antenna's horizon is the profile point that subtends the highest
// elevation angle, or the other antenna when nothing rises above the ray
// between them. `distances` for the profile's interval, at least one fewer
// than its intervals.
Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter, const SampleDistances& distances);

// The same, working out the sample distances itself.
Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter);

}  // namespace kestrova::itm::HorizonSearch
