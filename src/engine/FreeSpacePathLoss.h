#pragma once

#include <algorithm>
#include <cmath>

// Free-space path loss and wavelength. Pure functions: thread-safe, never fail.
namespace kestrova::FreeSpacePathLoss {

inline constexpr double speedOfLightMetersPerSecond = 299792458.0;

inline double wavelengthMeters(double frequencyMHz) {
    return speedOfLightMetersPerSecond / (frequencyMHz * 1000000.0);
}

// Distances below 1 m count as 1 m; the frequency is not validated.
inline double lossDb(double distanceMeters, double frequencyMHz) {
    return 20.0 * std::log10(frequencyMHz) + 20.0 * std::log10(std::max(distanceMeters, 1.0) / 1000.0)
           + 32.44;
}

}  // namespace kestrova::FreeSpacePathLoss
