#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"

#include <complex>

// The constants of the atmosphere and the ground that one path uses.
// Pure functions: safe from any thread.
namespace kestrova::itm::PropagationConstants {

// k = 2π / λ, in radians per metre (f / 47.7 with f in MHz).
inline double waveNumberPerMeter(double frequencyMHz) { return frequencyMHz / 47.7; }

// The mean ground height of the profile's middle 80 %: the height the
// refractivity is reduced to.
double systemElevationMeters(const ItmProfile& profile);

// N_s: the sea-level refractivity N_0 at `systemElevationMeters`
// (an exponential atmosphere with a 9460 m scale height).
double surfaceRefractivityNUnits(double seaLevelRefractivityNUnits, double systemElevationMeters);

// γ_e = 1 / a_e: the curvature of the effective earth for this refractivity.
double effectiveEarthCurvaturePerMeter(double surfaceRefractivityNUnits);

// Z_g: the ground's surface transfer impedance, normalised, for this
// polarization.
std::complex<double> groundImpedance(double relativePermittivity, double conductivitySiemensPerMeter,
                                     double waveNumberPerMeter, Polarization polarization);

}  // namespace kestrova::itm::PropagationConstants
