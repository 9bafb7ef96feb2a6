#pragma once

#include "groundwave/PathConstants.h"

#include <complex>

// The ground wave inside the crossover distance: the Sommerfeld–Norton
// surface wave over a flat earth with Wait's correction for the earth's
// curvature (DeMinco, NTIA Report 99-368, Eqs. 28–32), and a two-term height
// gain for each antenna (its Eq. 36). Pure functions: safe from any thread.
namespace kestrova::groundwave::FlatEarth {

// Wait's attenuation function f(x) for the numerical distance p (from `qi`,
// its root −√p) on an earth of curvature parameter q, x = ν d / a_e.
// Through the complex error function for |q| > 0.1, else from the power
// series in e^{iπ/4} q √x.
std::complex<double> attenuationFunction(std::complex<double> qi, std::complex<double> q, double x);

// 1 + i k h Δ: the first two terms of the height gain's Taylor series.
std::complex<double> heightGain(double wavenumberPerKm, double heightKm, std::complex<double> surfaceImpedance);

// |W|, the field relative to a short vertical monopole's on a flat perfect
// conductor at the same distance.
double fieldRatio(const PathConstants& constants, double distanceKm);

}  // namespace kestrova::groundwave::FlatEarth
