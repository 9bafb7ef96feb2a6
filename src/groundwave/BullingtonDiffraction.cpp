#include "groundwave/BullingtonDiffraction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova::groundwave::Bullington {

namespace {

constexpr double lowest = -std::numeric_limits<double>::infinity();

// L_uc for a profile whose ground at interior point i is ground(i). Distances
// in km, heights in m; the earth's bulge 500 C_e d_i (d − d_i) m is added to
// each point (ITU-R P.1812-6 Eqs. 14–20).
template <typename Ground>
double uncorrectedLossDb(Ground ground, std::size_t steps, const PathShape& shape, const StepReciprocals& r) {
    if (steps < 2) return 0.0;
    const double step = r.intervalKm();
    const double d = static_cast<double>(steps) * step;
    const double hts = shape.transmitterMeters;
    const double hrs = shape.receiverMeters;
    const double bulgePerStepSquared = 500.0 * shape.curvaturePerKm * step * step;
    const double riseOfLinePerStep = (hrs - hts) / static_cast<double>(steps);
    // Steepest slopes to the interior from each end, m/km, and the largest
    // clearance parameter (without its common factor √(0.002 d / λ)).
    double fromTransmitter = lowest;
    double fromReceiver = lowest;
    double nuBare = lowest;
    for (std::size_t i = 1; i < steps; ++i) {
        const std::size_t rest = steps - i;
        const double g = ground(i) + bulgePerStepSquared * static_cast<double>(i) * static_cast<double>(rest);
        fromTransmitter = std::max(fromTransmitter, (g - hts) * r.over(i));
        fromReceiver = std::max(fromReceiver, (g - hrs) * r.over(rest));
        const double lineOfSight = hts + riseOfLinePerStep * static_cast<double>(i);
        nuBare = std::max(nuBare, (g - lineOfSight) * r.overRoot(i) * r.overRoot(rest));
    }
    const double nuFactor = std::sqrt(0.002 * d / shape.wavelengthMeters);
    const double direct = (hrs - hts) / d;
    // A point exactly on the line of sight leaves the two horizon rays no crossing: that is the line of sight too.
    if (fromTransmitter < direct || !(fromTransmitter + fromReceiver > 0.0)) return knifeEdgeLossDb(nuFactor * nuBare);
    // Beyond the line of sight: the edge where the two horizon rays cross.
    const double dBreak = (hrs - hts + fromReceiver * d) / (fromTransmitter + fromReceiver);
    const double edgeHeight = hts + fromTransmitter * dBreak - (hts * (d - dBreak) + hrs * dBreak) / d;
    const double nu = edgeHeight * std::sqrt(0.002 * d / (shape.wavelengthMeters * dBreak * (d - dBreak)));
    return knifeEdgeLossDb(nu);
}

double corrected(double uncorrectedDb, std::size_t steps, double intervalKm) {
    const double d = static_cast<double>(steps) * intervalKm;
    return uncorrectedDb + (1.0 - std::exp(-uncorrectedDb / 6.0)) * (10.0 + 0.02 * d);
}

}  // namespace

double knifeEdgeLossDb(double nu) {
    if (!(nu > -0.78)) return 0.0;
    const double v = nu - 0.1;
    return 6.9 + 20.0 * std::log10(std::sqrt(v * v + 1.0) + v);
}

double lossDb(std::span<const double> heights, std::size_t steps, const PathShape& shape,
              const StepReciprocals& reciprocals) {
    const double* h = heights.data();
    const double uc = uncorrectedLossDb([h](std::size_t i) { return h[i]; }, steps, shape, reciprocals);
    return corrected(uc, steps, reciprocals.intervalKm());
}

double smoothEarthLossDb(std::size_t steps, const PathShape& shape, const StepReciprocals& reciprocals) {
    const double uc = uncorrectedLossDb([](std::size_t) { return 0.0; }, steps, shape, reciprocals);
    return corrected(uc, steps, reciprocals.intervalKm());
}

}  // namespace kestrova::groundwave::Bullington
