#pragma once

#include "itm/ItmProfile.h"

#include <array>
#include <span>
#include <vector>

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

// 1 / (k × intervalMeters) for k = 1 ... count: the reciprocal distances of
// the samples from either end that the search multiplies by. The same for
// every prefix of a ray, so a ray can work them out once.
std::vector<double> reciprocalDistances(std::size_t count, double intervalMeters);

// Each antenna's horizon is the profile point that subtends the highest
// elevation angle, or the other antenna when nothing rises above the ray
// between them. `reciprocals` as reciprocalDistances gives them, at least
// one fewer than the profile's intervals.
Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter, std::span<const double> reciprocals);

// The same, working out the reciprocals itself.
Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter);

}  // namespace kestrova::itm::HorizonSearch
