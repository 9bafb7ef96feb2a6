#include "groundwave/ResidueSeries.h"

#include "groundwave/AiryFunctions.h"
#include "groundwave/ResidueRoots.h"

#include <cmath>
#include <numbers>

namespace kestrova::groundwave::ResidueSeries {

namespace {

using Complex = std::complex<double>;

double normOne(Complex z) { return std::abs(z.real()) + std::abs(z.imag()); }

// w1(t − y) / w1(t): the height gain of an antenna y natural heights up
// (y = k h / ν); 1 on the ground.
Complex heightGain(Complex t, Complex w1AtRoot, double y) {
    if (y == 0.0) return 1.0;
    return Airy::waitW1(t - y).value / w1AtRoot;
}

}  // namespace

Field fieldRatio(const PathConstants& c, double distanceKm) {
    const double x = c.nu * distanceKm / c.effectiveEarthRadiusKm;  // ν θ
    const double yLower = c.wavenumberPerKm * c.lowerHeightKm / c.nu;
    const double yHigher = c.wavenumberPerKm * c.higherHeightKm / c.nu;
    const Complex qSquared = c.q * c.q;
    Field field;
    bool everyRootFound = true;
    Complex sum = 0.0;
    for (int s = 1; s <= maximumTerms; ++s) {
        const ResidueRoot root = residueRoot(s, c.q);
        everyRootFound = everyRootFound && root.converged;
        const Complex lowerGain = heightGain(root.t, root.w1, yLower);
        const Complex gains = lowerGain * (yHigher == yLower ? lowerGain : heightGain(root.t, root.w1, yHigher));
        const Complex term = gains / (root.t - qSquared) * std::exp(Complex{0.0, -x} * root.t);
        sum += term;
        field.terms = s;
        if (s == 1) continue;
        if (sum == 0.0) return field;  // the field underflowed
        if (normOne(term / sum) < 5e-4) {
            field.converged = everyRootFound;
            break;
        }
    }
    field.ratio = std::sqrt(std::numbers::pi * x) * std::abs(sum);
    return field;
}

}  // namespace kestrova::groundwave::ResidueSeries
