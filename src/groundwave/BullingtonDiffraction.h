#pragma once

#include "groundwave/StepReciprocals.h"

#include <cstddef>
#include <span>

// Bullington's diffraction over a terrain profile (ITU-R P.1812-6 §4.3.1):
// the profile's most obstructive point seen from each end, and one knife
// edge where the two horizon rays cross, or, on a path in the line of sight,
// at the point of least clearance; with the empirical correction for the
// obstacles a single edge leaves out. Pure functions: safe from any thread.
namespace kestrova::groundwave::Bullington {

// The knife-edge loss J(ν) = 6.9 + 20 log10(√((ν − 0.1)² + 1) + ν − 0.1) dB
// for ν > −0.78, else 0.
double knifeEdgeLossDb(double nu);

// Plain value.
struct PathShape {
    double curvaturePerKm = 0.0;  // C_e = 1 / a_e, the effective earth's
    double wavelengthMeters = 0.0;
    // Heights above sea level of the two radiation centres.
    double transmitterMeters = 0.0;
    double receiverMeters = 0.0;
};

// The loss over the first `steps` intervals of `heights` (ground above sea
// level, transmitter first, at the reciprocals' interval): L_uc + (1 −
// e^{−L_uc/6}) (10 + 0.02 d). 0 for a path without interior points.
double lossDb(std::span<const double> heights, std::size_t steps, const PathShape& shape,
              const StepReciprocals& reciprocals);

// The same over a profile of the same length whose heights are all 0: the
// smooth earth under antennas at the shape's heights.
double smoothEarthLossDb(std::size_t steps, const PathShape& shape, const StepReciprocals& reciprocals);

}  // namespace kestrova::groundwave::Bullington
