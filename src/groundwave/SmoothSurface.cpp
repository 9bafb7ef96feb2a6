#include "groundwave/SmoothSurface.h"

#include <algorithm>

namespace kestrova::groundwave {

LeastSquaresSums::LeastSquaresSums(std::span<const double> heights)
    : v1OverStep_(heights.size(), 0.0), v2OverStepSquared_(heights.size(), 0.0) {
    for (std::size_t i = 1; i < heights.size(); ++i) {
        const auto n = static_cast<double>(i);
        v1OverStep_[i] = v1OverStep_[i - 1] + (heights[i] + heights[i - 1]);
        v2OverStepSquared_[i] =
            v2OverStepSquared_[i - 1] + (heights[i] * (3.0 * n - 1.0) + heights[i - 1] * (3.0 * n - 2.0));
    }
}

SurfaceEnds LeastSquaresSums::line(std::size_t steps) const {
    // In units of the step the interval cancels: d = steps.
    const auto d = static_cast<double>(steps);
    const double v1 = v1OverStep_[steps];
    const double v2 = v2OverStepSquared_[steps];
    return {(2.0 * v1 * d - v2) / (d * d), (v2 - v1 * d) / (d * d)};
}

SurfaceEnds heldToTheGround(SurfaceEnds line, double transmitterGroundMeters, double receiverGroundMeters) {
    return {std::min(line.transmitterMeters, transmitterGroundMeters),
            std::min(line.receiverMeters, receiverGroundMeters)};
}

}  // namespace kestrova::groundwave
