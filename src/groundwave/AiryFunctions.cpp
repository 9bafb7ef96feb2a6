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

// Re ζ, ζ = 2/3 z^{3/2}: Ai ≈ e^{−ζ}.
double zetaRealPart(Complex z) {
    const double r = std::abs(z);
    return 2.0 / 3.0 * r * std::sqrt(r) * std::cos(1.5 * std::arg(z));
}

// Whether the series is the more accurate form at z. Its terms add up to
// about e^{|ζ|} and cancel down to |Ai| ≈ e^{−Re ζ}, so it keeps
// e^{−|ζ|−max(Re ζ, 0)} of its digits (16 in double, 19 in the long double
// it uses where Re ζ > 0); the expansion's error is about e^{−2|ζ|}.
bool seriesIsBetter(Complex z) {
    const double r = std::abs(z);
    const double zetaSize = 2.0 / 3.0 * r * std::sqrt(r);
    const double zetaReal = zetaRealPart(z);
    if (zetaReal > 0.0) return 3.0 * zetaSize + zetaReal < 43.7;  // ln 10^19
    return 3.0 * zetaSize < 36.8;                                   // ln 10^16
}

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

// Ai = Ai(0) f(z) + Ai'(0) g(z) (DLMF 9.4.1) with
// f = Σ z^{3k} / ((2·3)(5·6)…((3k−1)3k)) and g = Σ z^{3k+1} / ((3·4)(6·7)…(3k(3k+1))).
template <typename Real>
ValueAndSlope maclaurinSeries(Complex argument) {
    using Number = std::complex<Real>;
    const auto size = [](Number v) { return std::abs(v.real()) + std::abs(v.imag()); };
    const Real tolerance = std::numeric_limits<Real>::epsilon() / 8;
    const Number z{argument.real(), argument.imag()};
    const Number cube = z * z * z;
    Number fTerm = 1, gTerm = z, fSlopeTerm = z * z / Real(2), gSlopeTerm = 1;
    Number f = fTerm, g = gTerm, fSlope = fSlopeTerm, gSlope = gSlopeTerm;
    for (int k = 1; k < 200; ++k) {
        const Real k3 = Real(3) * k;
        fTerm *= cube / ((k3 - 1) * k3);
        gTerm *= cube / (k3 * (k3 + 1));
        gSlopeTerm *= cube / ((k3 - 2) * k3);
        f += fTerm;
        g += gTerm;
        gSlope += gSlopeTerm;
        if (k > 1) {
            fSlopeTerm *= cube / ((k3 - 3) * (k3 - 1));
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

}  // namespace

ValueAndSlope aiMaclaurinSeries(Complex z) {
    // Where Ai is exponentially small (Re ζ > 0) the sums cancel most: there
    // they run in long double, three digits more.
    if (zetaRealPart(z) > 0.0) return maclaurinSeries<long double>(z);
    return maclaurinSeries<double>(z);
}

ValueAndSlope aiAsymptoticExpansion(Complex z) { return expansion(z); }

ValueAndSlope ai(Complex z) {
    if (seriesIsBetter(z)) return aiMaclaurinSeries(z);
    if (std::abs(std::arg(z)) <= 2.0 * pi / 3.0) return expansion(z);
    // Beyond the Stokes lines, from the two rotations that fall inside them
    // (DLMF 9.2.12): Ai(z) = −e^{2πi/3} Ai(z e^{2πi/3}) − e^{−2πi/3} Ai(z e^{−2πi/3}).
    const ValueAndSlope a = expansion(z * rotateThird);
    const ValueAndSlope b = expansion(z * rotateBackThird);
    return {-rotateThird * a.value - rotateBackThird * b.value,
            -rotateBackThird * a.derivative - rotateThird * b.derivative};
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
