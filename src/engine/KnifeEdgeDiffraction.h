#pragma once

#include <cmath>

// Single knife-edge diffraction (ITU-R P.526 approximation). Pure functions:
// thread-safe, never fail.
namespace kestrova::KnifeEdgeDiffraction {

// Below the loss threshold, so a degenerate geometry yields no loss.
inline constexpr double degenerateParameter = -10.0;

// Fresnel-Kirchhoff parameter v for an obstacle `obstructionHeight` metres above
// the line joining the path ends (negative below it).
inline double diffractionParameter(double obstructionHeight, double d1, double d2, double wavelengthMeters) {
    if (!(d1 > 0.0 && d2 > 0.0 && wavelengthMeters > 0.0)) return degenerateParameter;
    return std::sqrt(2.0 * (d1 + d2) / (wavelengthMeters * d1 * d2)) * obstructionHeight;
}

// J(v) in dB, never negative; 0 for v <= -0.78 and for NaN.
inline double diffractionLossDb(double v) {
    if (!(v > -0.78)) return 0.0;
    const double shifted = v - 0.1;
    const double loss = 6.9 + 20.0 * std::log10(std::sqrt(shifted * shifted + 1.0) + shifted);
    return loss >= 0.0 ? loss : 0.0;
}

}  // namespace kestrova::KnifeEdgeDiffraction
