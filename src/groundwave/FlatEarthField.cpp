#include "groundwave/FlatEarthField.h"

#include "groundwave/ComplexErrorFunction.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kestrova::groundwave::FlatEarth {

namespace {

using Complex = std::complex<double>;

constexpr Complex i{0.0, 1.0};
constexpr double sqrtPi = 1.7724538509055160273;

// Near a perfect conductor the error function's form loses its curvature
// terms (they divide by q³ and q⁶): the power series (Eq. 28, coefficients
// Eq. 30) takes over.
Complex curvatureSeries(Complex q, double x) {
    const Complex q3 = q * q * q;
    const Complex q6 = q3 * q3;
    const Complex q9 = q6 * q3;
    const std::array<Complex, 10> a{
        1.0,
        -i * sqrtPi,
        -2.0,
        i * sqrtPi * (1.0 + 1.0 / (4.0 * q3)),
        4.0 / 3.0 * (1.0 + 1.0 / (2.0 * q3)),
        -i * sqrtPi / 4.0 * (1.0 + 3.0 / (4.0 * q3)),
        -8.0 / 15.0 * (1.0 + 1.0 / q3 + 7.0 / (32.0 * q6)),
        i * sqrtPi / 6.0 * (1.0 + 5.0 / (4.0 * q3) + 27.0 / (32.0 * q6)),
        16.0 / 105.0 * (1.0 + 3.0 / (2.0 * q3) + 27.0 / (32.0 * q6)),
        -i * sqrtPi / 24.0 * (1.0 + 7.0 / (4.0 * q3) + 5.0 / (4.0 * q6) + 21.0 / (64.0 * q9)),
    };
    const Complex s = std::polar(1.0, std::numbers::pi / 4.0) * q * std::sqrt(x);
    Complex sum = 0.0;
    for (auto c = a.rbegin(); c != a.rend(); ++c) sum = sum * s + *c;
    return sum;
}

}  // namespace

Complex attenuationFunction(Complex qi, Complex q, double x) {
    if (std::abs(q) <= 0.1) return curvatureSeries(q, x);
    const Complex p = qi * qi;
    // The flat-earth surface-wave function F(p) = 1 − i√(πp) e^{−p} erfc(i√p)
    // (Eq. 32), then Wait's two curvature terms (Eq. 31).
    const Complex flat = 1.0 + i * sqrtPi * qi * faddeeva(qi);
    const Complex rootPiP = std::sqrt(std::numbers::pi * p);
    const Complex q3 = q * q * q;
    const Complex first = (1.0 - i * rootPiP - (1.0 + 2.0 * p) * flat) / (4.0 * q3);
    const Complex second =
        (1.0 - i * rootPiP * (1.0 - p) - 2.0 * p + 5.0 * p * p / 6.0 + (p * p / 2.0 - 1.0) * flat) / (4.0 * q3 * q3);
    return flat + first + second;
}

Complex heightGain(double wavenumberPerKm, double heightKm, Complex surfaceImpedance) {
    return 1.0 + i * wavenumberPerKm * heightKm * surfaceImpedance;
}

double fieldRatio(const PathConstants& c, double distanceKm) {
    const Complex& delta = c.surfaceImpedance;
    // qi = e^{3πi/4} √(k d / 2) Δ, so that qi² is the numerical distance p = −i k d Δ² / 2.
    const Complex qi = Complex{-0.5, 0.5} * std::sqrt(c.wavenumberPerKm * distanceKm) * delta;
    const double x = c.nu * distanceKm / c.effectiveEarthRadiusKm;
    const Complex f = attenuationFunction(qi, c.q, x);
    return std::abs(f * heightGain(c.wavenumberPerKm, c.lowerHeightKm, delta) *
                    heightGain(c.wavenumberPerKm, c.higherHeightKm, delta));
}

}  // namespace kestrova::groundwave::FlatEarth
