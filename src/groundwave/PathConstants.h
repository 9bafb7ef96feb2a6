#pragma once

#include "groundwave/GroundWaveInputs.h"

#include <complex>

// The quantities both ground-wave methods start from. Pure: safe from any thread.
namespace kestrova::groundwave {

// Plain value: safe to copy and to share between threads.
struct PathConstants {
    double wavenumberPerKm = 0.0;         // k = 2π/λ, rad/km
    double effectiveEarthRadiusKm = 0.0;  // a_e
    double nu = 0.0;                      // ν = (k a_e / 2)^{1/3}
    // Δ, the ground's normalised surface impedance: √(η − 1) for horizontal
    // polarisation, √(η − 1) / η for vertical, η the complex permittivity.
    std::complex<double> surfaceImpedance;
    std::complex<double> q;  // −iνΔ
    double lowerHeightKm = 0.0;  // the method uses only the lower and the higher antenna
    double higherHeightKm = 0.0;
};

// Inputs already checked (checkInputs).
PathConstants pathConstants(const GroundWaveInputs& inputs);

// The effective earth radius for a surface refractivity: 6370 km / (1 − 0.04665 e^{0.005577 N_s}).
double effectiveEarthRadiusKm(double surfaceRefractivityNUnits);

}  // namespace kestrova::groundwave
