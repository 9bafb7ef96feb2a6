#pragma once

#include <complex>

// The Airy functions of complex argument, from their Maclaurin series and
// their asymptotic expansion for large |z| (DLMF §9.4, §9.7), joined by the
// connection formulas of DLMF §9.2. About 1e-13 relative error where the
// ground-wave method uses them (near the negative real axis), 4e-11 in the
// worst place (the positive real axis near |z| = 6, where Ai is
// exponentially small). Finite up to |z| ≈ 100 in every direction, beyond
// which e^{|ζ|} overflows. Pure functions: safe from any thread.
namespace kestrova::groundwave::Airy {

using Complex = std::complex<double>;

// A function's value and its derivative at one point.
struct ValueAndSlope {
    Complex value;
    Complex derivative;
};

// Ai(z) and Ai'(z).
ValueAndSlope ai(Complex z);

// Bi(z) and Bi'(z), from Ai at z rotated by ±2π/3 (DLMF 9.2.10).
ValueAndSlope bi(Complex z);

// Wait's w1(z) = √π (Bi(z) − i Ai(z)) = 2√π e^{−iπ/6} Ai(z e^{−2πi/3}) and
// its derivative: the solution of w'' = z w that the ground-wave residue
// series is built on. It grows away from the ray arg z = −π/3 of its zeros.
ValueAndSlope waitW1(Complex z);

// The two forms ai() chooses between, each valid on its own, so that they can
// be compared where both hold. The series converges everywhere but loses
// digits as |z| grows; the expansion holds for |arg z| < π and gains digits
// as |z| grows (ai() uses it for |arg z| ≤ 2π/3 only).
ValueAndSlope aiMaclaurinSeries(Complex z);
ValueAndSlope aiAsymptoticExpansion(Complex z);

}  // namespace kestrova::groundwave::Airy
