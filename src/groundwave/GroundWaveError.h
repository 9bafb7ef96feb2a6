#pragma once

#include <iosfwd>
#include <string_view>

namespace kestrova::groundwave {

// Why the method refused a path: an input lies outside the range it is
// defined for, or the arithmetic found no field. `none` when it did not refuse.
enum class GroundWaveError {
    none,
    transmitterHeightOutOfRange,
    receiverHeightOutOfRange,
    frequencyOutOfRange,
    transmitterPowerOutOfRange,
    surfaceRefractivityOutOfRange,
    distanceOutOfRange,
    permittivityOutOfRange,
    conductivityOutOfRange,
    unknownPolarization,
    noFiniteField,  // inputs in range, but too extreme for the arithmetic (e.g. σ near 1e300)
    profileTooShort,        // a terrain path of fewer than two points, or without a positive interval
    antennaHeightNegative,  // a terrain path's antenna below its ground, or not a number
};

// One English sentence per error; empty for `none`. Pure: safe from any thread.
std::string_view errorSentence(GroundWaveError error);

std::ostream& operator<<(std::ostream& out, GroundWaveError error);

}  // namespace kestrova::groundwave
