#include "heatmap/GroundWaveRayScorer.h"

#include <algorithm>
#include <limits>

namespace kestrova {

std::size_t GroundWaveRayScorer::modelSample(std::size_t nearestSample) { return std::max<std::size_t>(nearestSample, 1); }

void GroundWaveRayScorer::beginRay(std::span<const double> heights, double stepMeters) {
    predictor_.setProfile(heights, stepMeters);
    sampleCount_ = heights.size();
    lossDb_.assign(heights.size(), 0.0);
    known_.assign(heights.size(), 0);
}

double GroundWaveRayScorer::levelDbm(const PixelOnRay& pixel, double radiatedDbm) {
    const std::size_t sample = modelSample(static_cast<std::size_t>(pixel.nearestSample));
    if (sample >= sampleCount_) return std::numeric_limits<double>::quiet_NaN();
    if (!known_[sample]) {
        // A refusal's loss is NaN, and so is its level.
        lossDb_[sample] = predictor_.predict(sample).lossDb;
        known_[sample] = 1;
    }
    return radiatedDbm - lossDb_[sample];
}

}  // namespace kestrova
