#pragma once

#include "engine/DoublePair.h"
#include "engine/FreeSpacePathLoss.h"

#include <cmath>
#include <type_traits>

// First Fresnel zone radius. Pure functions: thread-safe, never fail.
namespace kestrova::FresnelZone {

// Radius in metres at a point d1 and d2 metres from the path ends, for a known
// wavelength; meaningful only when d1 and d2 are positive (else 0, NaN or infinite).
// `Number` is double or a DoublePair of two points.
template <class Number>
    requires(!std::is_integral_v<Number>)
inline Number firstZoneRadiusForWavelengthMeters(Number d1, Number d2, double wavelengthMeters) {
    return squareRoot(wavelengthMeters * d1 * d2 / (d1 + d2));
}
inline double firstZoneRadiusForWavelengthMeters(double d1, double d2, double wavelengthMeters) {
    return firstZoneRadiusForWavelengthMeters<double>(d1, d2, wavelengthMeters);
}

// Radius in metres at a point d1 and d2 metres from the path ends; 0 when d1 + d2 is not positive.
inline double firstZoneRadiusMeters(double d1, double d2, double frequencyMHz) {
    if (!(d1 + d2 > 0.0)) return 0.0;
    return firstZoneRadiusForWavelengthMeters(d1, d2, FreeSpacePathLoss::wavelengthMeters(frequencyMHz));
}

}  // namespace kestrova::FresnelZone
