#include "heatmap/ItmRayScorer.h"

#include <limits>

namespace kestrova {

void ItmRayScorer::beginRay(std::span<const double> heights, double stepMeters) {
    predictor_.setRay({heights, stepMeters});
    sampleCount_ = heights.size();
    lossDb_.assign(heights.size(), 0.0);
    known_.assign(heights.size(), 0);
}

double ItmRayScorer::levelDbm(const PixelOnRay& pixel, double radiatedDbm) {
    const auto sample = static_cast<std::size_t>(pixel.nearestSample);
    if (sample >= sampleCount_) return std::numeric_limits<double>::quiet_NaN();
    if (!known_[sample]) {
        lossDb_[sample] = predictor_.predict(sample).basicTransmissionLossDb;
        known_[sample] = 1;
    }
    return radiatedDbm - lossDb_[sample];
}

}  // namespace kestrova
