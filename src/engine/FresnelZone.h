#pragma once

#include "engine/FreeSpacePathLoss.h"

#include <cmath>

// First Fresnel zone radius. Pure function: thread-safe, never fails.
namespace kestrova::FresnelZone {

// Radius in metres at a point d1 and d2 metres from the path ends; 0 when d1 + d2 is not positive.
inline double firstZoneRadiusMeters(double d1, double d2, double frequencyMHz) {
    if (!(d1 + d2 > 0.0)) return 0.0;
    const double wavelength = FreeSpacePathLoss::wavelengthMeters(frequencyMHz);
    return std::sqrt(wavelength * d1 * d2 / (d1 + d2));
}

}  // namespace kestrova::FresnelZone
