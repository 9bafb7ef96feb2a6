#include "heatmap/ItmRayScorer.h"

#include "cb/CBLongleyRiceModel.h"

#include <limits>

namespace kestrova {

std::size_t ItmRayScorer::modelSample(std::size_t nearestSample, double stepMeters, std::size_t sampleCount) {
    // The coverage run's rule: the sample is the receiver's interval count.
    return CBLongleyRiceModel::modelIntervals(nearestSample, stepMeters, sampleCount - 1);
}

void ItmRayScorer::beginRay(std::span<const double> heights, double stepMeters) {
    predictor_.setRay({heights, stepMeters});
    sampleCount_ = heights.size();
    stepMeters_ = stepMeters;
    lossDb_.assign(heights.size(), 0.0);
    known_.assign(heights.size(), 0);
}

double ItmRayScorer::lossDb(const PixelOnRay& pixel) {
    const auto nearest = static_cast<std::size_t>(pixel.nearestSample);
    if (nearest >= sampleCount_) return std::numeric_limits<double>::quiet_NaN();
    const std::size_t sample = modelSample(nearest, stepMeters_, sampleCount_);
    if (!known_[sample]) {
        lossDb_[sample] = predictor_.predict(sample).basicTransmissionLossDb;
        known_[sample] = 1;
    }
    return lossDb_[sample];
}

}  // namespace kestrova
