#include "groundwave/AiryFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kestrova::groundwave::Airy {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double sqrtPi = 1.7724538509055160273;
// Ai(0) = 1 / (3^{2/3} Γ(2/3)) and Ai'(0) = −1 / (3^{1/3} Γ(1/3)).
// In long double's precision: the series' cancellation magnifies their rounding too.
constexpr long double aiAtZero = 0.355028053887817239260063186004L;
constexpr long double aiSlopeAtZero = -0.258819403792806798405183560189L;
constexpr double epsilon = 1e-17;  // the expansion stops below it

// e^{iφ} for the rotations by thirds and sixths of a turn.
const Complex rotateThird{-0.5, 0.86602540378443864676};          // e^{2πi/3}
const Complex rotateBackThird{-0.5, -0.86602540378443864676};     // e^{−2πi/3}
const Complex sixthTurn{0.86602540378443864676, 0.5};             // e^{πi/6}
const Complex backSixthTurn{0.86602540378443864676, -0.5};        // e^{−πi/6}
const Complex fiveSixthsTurn{-0.86602540378443864676, 0.5};       // e^{5πi/6}
const Complex backFiveSixthsTurn{-0.86602540378443864676, -0.5};  // e^{−5πi/6}

// The expansion's coefficients u_k and v_k (DLMF 9.7.2): u_0 = v_0 = 1,
// u_k = (6k−5)(6k−3)(6k−1) / ((2k−1) 216 k) · u_{k−1}, v_k = −(6k+1)/(6k−1) · u_k.
constexpr int expansionTerms = 40;
struct ExpansionCoefficients {
    std::array<double, expansionTerms> u{};
    std::array<double, expansionTerms> v{};
};
constexpr ExpansionCoefficients makeExpansionCoefficients() {
    ExpansionCoefficients c;
    c.u[0] = 1.0;
    c.v[0] = 1.0;
    for (int k = 1; k < expansionTerms; ++k) {
        const double kk = k;
        c.u[k] = c.u[k - 1] * (6 * kk - 5) * (6 * kk - 3) * (6 * kk - 1) / ((2 * kk - 1) * 216 * kk);
        c.v[k] = -(6 * kk + 1) / (6 * kk - 1) * c.u[k];
    }
    return c;
}
constexpr ExpansionCoefficients coefficients = makeExpansionCoefficients();

double normOne(Complex z) { return std::abs(z.real()) + std::abs(z.imag()); }

// Ai from the expansion, |arg z| ≤ 2π/3 (where it is accurate).
ValueAndSlope expansion(Complex z) {
    const Complex rootZ = std::sqrt(z);
    const Complex zeta = 2.0 / 3.0 * z * rootZ;
    const Complex quarterPower = std::sqrt(rootZ);
    const Complex inverseZeta = -1.0 / zeta;  // the series alternates in sign
    Complex sumU = 1.0;
    Complex sumV = 1.0;
    Complex power = 1.0;
    double lastSize = 1.0;
    for (int k = 1; k < expansionTerms; ++k) {
        power *= inverseZeta;
        const Complex termU = coefficients.u[k] * power;
        const double size = normOne(termU);
        if (size > lastSize) break;  // past the smallest term: the rest diverges
        sumU += termU;
        sumV += coefficients.v[k] * power;
        if (size < epsilon * normOne(sumU)) break;
        lastSize = size;
    }
    const Complex front = std::exp(-zeta) / (2.0 * sqrtPi);
    return {front * sumU / quarterPower, -front * quarterPower * sumV};
}

// Ai for 2π/3 < |arg z| ≤ π from the connection formula (DLMF 9.2.12)
// Ai(z) = −e^{2πi/3} Ai(z₁) − e^{−2πi/3} Ai(z₂), z₁,₂ = z e^{±2πi/3}, whose two
// arguments lie inside the Stokes lines. Their ζ are opposite (ζ₂ = −ζ₁), so
// one run over the powers of 1/ζ₁ gives both expansions: the even terms
// plus or minus the odd ones.
ValueAndSlope expansionBeyondStokesLines(Complex z) {
    const bool upper = std::arg(z) > 0.0;
    const Complex z1 = z * (upper ? rotateThird : rotateBackThird);  // arg in (−2π/3, −π/3] for upper z
    const Complex rootZ1 = std::sqrt(z1);
    const Complex zeta1 = 2.0 / 3.0 * z1 * rootZ1;
    const Complex quarterPower1 = std::sqrt(rootZ1);
    const Complex inverseZeta = 1.0 / zeta1;
    Complex evenU = 1.0, oddU = 0.0, evenV = 1.0, oddV = 0.0;
    Complex power = 1.0;
    double lastSize = 1.0;
    for (int k = 1; k < expansionTerms; ++k) {
        power *= inverseZeta;
        const double size = coefficients.u[k] * normOne(power);
        if (size > lastSize) break;  // past the smallest term: the rest diverges
        if (k % 2 == 0) {
            evenU += coefficients.u[k] * power;
            evenV += coefficients.v[k] * power;
        } else {
            oddU += coefficients.u[k] * power;
            oddV += coefficients.v[k] * power;
        }
        if (size < epsilon) break;  // the sums are near 1 here (|ζ| > 12)
        lastSize = size;
    }
    // z₂'s quarter power is z₁'s turned by π/6 (or −π/6 below the real axis).
    const Complex quarterPower2 = quarterPower1 * (upper ? sixthTurn : backSixthTurn);
    const Complex growing = std::exp(-zeta1) / (2.0 * sqrtPi);  // e^{−ζ₁}, large beyond the Stokes lines
    const Complex decaying = 1.0 / (4.0 * pi * growing);       // e^{ζ₁} / (2√π)
    const Complex ai1 = growing * (evenU - oddU) / quarterPower1;
    const Complex ai2 = decaying * (evenU + oddU) / quarterPower2;
    const Complex slope1 = -growing * quarterPower1 * (evenV - oddV);
    const Complex slope2 = -decaying * quarterPower2 * (evenV + oddV);
    const Complex& turn1 = upper ? rotateThird : rotateBackThird;
    const Complex& turn2 = upper ? rotateBackThird : rotateThird;
    return {-turn1 * ai1 - turn2 * ai2, -turn2 * slope1 - turn1 * slope2};
}

// Ai = Ai(0) f(z) + Ai'(0) g(z) (DLMF 9.4.1) with
// f = Σ z^{3k} / ((2·3)(5·6)…((3k−1)3k)) and g = Σ z^{3k+1} / ((3·4)(6·7)…(3k(3k+1))).
// The series' factors 1/((3k−1)3k), 1/(3k(3k+1)) and, for the slopes,
// 1/((3k−3)(3k−1)), 1/((3k−2)3k), k ≥ 1; 64 terms carry it past |z| = 8.
constexpr int seriesTerms = 64;
struct SeriesFactors {
    std::array<long double, seriesTerms> f{}, g{}, fSlope{}, gSlope{};
};
constexpr SeriesFactors makeSeriesFactors() {
    SeriesFactors c;
    for (int k = 1; k < seriesTerms; ++k) {
        const long double k3 = 3.0L * k;
        c.f[k] = 1.0L / ((k3 - 1) * k3);
        c.g[k] = 1.0L / (k3 * (k3 + 1));
        c.fSlope[k] = k > 1 ? 1.0L / ((k3 - 3) * (k3 - 1)) : 0.0L;
        c.gSlope[k] = 1.0L / ((k3 - 2) * k3);
    }
    return c;
}
constexpr SeriesFactors seriesFactors = makeSeriesFactors();

template <typename Real>
ValueAndSlope maclaurinSeries(Complex argument) {
    using Number = std::complex<Real>;
    const auto size = [](Number v) { return std::abs(v.real()) + std::abs(v.imag()); };
    const Real tolerance = std::numeric_limits<Real>::epsilon() / 8;
    const Number z{argument.real(), argument.imag()};
    const Number cube = z * z * z;
    Number fTerm = 1, gTerm = z, fSlopeTerm = z * z / Real(2), gSlopeTerm = 1;
    Number f = fTerm, g = gTerm, fSlope = fSlopeTerm, gSlope = gSlopeTerm;
    for (int k = 1; k < seriesTerms; ++k) {
        fTerm *= cube * static_cast<Real>(seriesFactors.f[k]);
        gTerm *= cube * static_cast<Real>(seriesFactors.g[k]);
        gSlopeTerm *= cube * static_cast<Real>(seriesFactors.gSlope[k]);
        f += fTerm;
        g += gTerm;
        gSlope += gSlopeTerm;
        if (k > 1) {
            fSlopeTerm *= cube * static_cast<Real>(seriesFactors.fSlope[k]);
            fSlope += fSlopeTerm;
        }
        if (size(fTerm) <= tolerance * size(f) && size(gTerm) <= tolerance * size(g) &&
            size(fSlopeTerm) <= tolerance * size(fSlope) && size(gSlopeTerm) <= tolerance * size(gSlope)) {
            break;
        }
    }
    const Number value = static_cast<Real>(aiAtZero) * f + static_cast<Real>(aiSlopeAtZero) * g;
    const Number slope = static_cast<Real>(aiAtZero) * fSlope + static_cast<Real>(aiSlopeAtZero) * gSlope;
    return {Complex(static_cast<double>(value.real()), static_cast<double>(value.imag())),
            Complex(static_cast<double>(slope.real()), static_cast<double>(slope.imag()))};
}

// Re ζ (ζ = 2/3 z^{3/2}; Ai ≈ e^{−ζ}) and |ζ|.
struct ZetaSize {
    double size;
    double realPart;
};
ZetaSize zetaSize(Complex z, double angle) {
    const double r = std::abs(z);
    const double size = 2.0 / 3.0 * r * std::sqrt(r);
    return {size, size * std::cos(1.5 * angle)};
}

}  // namespace

ValueAndSlope aiMaclaurinSeries(Complex z) {
    // Where Ai is exponentially small (Re ζ > 0) the sums cancel most: there
    // they run in long double, three digits more.
    if (zetaSize(z, std::arg(z)).realPart > 0.0) return maclaurinSeries<long double>(z);
    return maclaurinSeries<double>(z);
}

ValueAndSlope aiAsymptoticExpansion(Complex z) { return expansion(z); }

ValueAndSlope ai(Complex z) {
    // The series' terms add up to about e^{|ζ|} and cancel down to
    // |Ai| ≈ e^{−Re ζ}, so it keeps e^{−|ζ|−max(Re ζ, 0)} of its digits (16 in
    // double, 19 in long double); the expansion's error is about e^{−2|ζ|}.
    // Each is taken where it keeps more.
    const double angle = std::arg(z);
    const ZetaSize zeta = zetaSize(z, angle);
    if (zeta.realPart > 0.0) {
        if (3.0 * zeta.size + zeta.realPart < 43.7) return maclaurinSeries<long double>(z);  // ln 10^19
    } else if (3.0 * zeta.size < 36.8) {                                                      // ln 10^16
        return maclaurinSeries<double>(z);
    }
    if (std::abs(angle) <= 2.0 * pi / 3.0) return expansion(z);
    return expansionBeyondStokesLines(z);
}

ValueAndSlope bi(Complex z) {
    const ValueAndSlope a = ai(z * rotateThird);
    const ValueAndSlope b = ai(z * rotateBackThird);
    return {sixthTurn * a.value + backSixthTurn * b.value,
            fiveSixthsTurn * a.derivative + backFiveSixthsTurn * b.derivative};
}

ValueAndSlope waitW1(Complex z) {
    const ValueAndSlope a = ai(z * rotateBackThird);
    return {2.0 * sqrtPi * backSixthTurn * a.value, 2.0 * sqrtPi * backFiveSixthsTurn * a.derivative};
}

}  // namespace kestrova::groundwave::Airy
