#pragma once

#include <numbers>

namespace kestrova::groundwave {

constexpr double speedOfLightMetersPerSecond = 299792458.0;
constexpr double vacuumPermittivityFaradsPerMeter = 8.8541878128e-12;
// The impedance of free space, 119.9169832 π Ω.
constexpr double freeSpaceImpedanceOhms = 119.9169832 * std::numbers::pi;

}  // namespace kestrova::groundwave
