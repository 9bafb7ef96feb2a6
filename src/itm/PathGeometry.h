#pragma once

#include "itm/ItmProfile.h"
#include "itm/SampleDistances.h"

#include <array>
#include <iosfwd>

// What the model takes from a terrain profile: the path's length, each
// antenna's effective height and horizon, and the terrain irregularity.
// Pure functions: safe from any thread.
namespace kestrova::itm::PathGeometry {

// Index 0 is the transmitter, index 1 the receiver. Plain value: safe to copy
// and to share between threads.
struct Geometry {
    double distanceMeters = 0.0;
    // Height above the least-squares ground around the antenna (never below
    // the height above the ground at its foot).
    std::array<double, 2> effectiveHeightsMeters{};
    std::array<double, 2> horizonDistancesMeters{};
    std::array<double, 2> horizonAnglesRadians{};
    double terrainIrregularityMeters = 0.0;  // Δh
};

// Horizon distance of an antenna `effectiveHeightMeters` above smooth ground,
// shortened as rougher terrain (Δh) hides the horizon.
double roughEarthHorizonMeters(double effectiveHeightMeters, double terrainIrregularityMeters,
                               double curvaturePerMeter);

// Horizon elevation angle that goes with `roughEarthHorizonMeters`.
double roughEarthHorizonAngleRadians(double effectiveHeightMeters, double horizonDistanceMeters,
                                     double terrainIrregularityMeters, double curvaturePerMeter);

// Reads the profile. On a line-of-sight path (the horizons together reach
// half as far again as the path) the horizons are those of a rough smooth
// earth; otherwise they are the terrain's own.
Geometry analysePath(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                     double curvaturePerMeter);

// The same with the sample distances at hand.
Geometry analysePath(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                     double curvaturePerMeter, const SampleDistances& distances);

std::ostream& operator<<(std::ostream& out, const Geometry& geometry);

}  // namespace kestrova::itm::PathGeometry
