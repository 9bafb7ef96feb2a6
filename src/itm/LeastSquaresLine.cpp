#include "itm/LeastSquaresLine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrova::itm::LeastSquaresLine {

LineEnds fitLine(const ItmProfile& profile, double fromMeters, double toMeters) {
    const double lastIndex = static_cast<double>(profile.intervalCount());
    double first = std::floor(std::max(fromMeters / profile.intervalMeters, 0.0));
    double last = lastIndex - std::floor(std::max(lastIndex - toMeters / profile.intervalMeters, 0.0));
    if (last <= first) {
        // Too short a stretch: widen it by one sample each way.
        first = std::max(first - 1.0, 0.0);
        last = lastIndex - std::max(lastIndex - (last + 1.0), 0.0);
    }
    const auto firstSample = static_cast<std::size_t>(first);
    const auto lastSample = static_cast<std::size_t>(last);
    const double width = last - first;
    const double middle = 0.5 * (first + last);

    // Trapezoid weights: the mean and the first moment about the middle, the
    // inner samples summed in four interleaved partial sums (four short
    // chains of additions rather than one long one).
    const double* heights = profile.elevationsMeters.data();
    std::array<double, 4> sums{};
    std::array<double, 4> moments{};
    std::array<double, 4> offsets;  // of the sample from the middle: exact halves
    for (std::size_t k = 0; k < 4; ++k) offsets[k] = static_cast<double>(firstSample + 1 + k) - middle;
    std::size_t i = firstSample + 1;
    for (; i + 4 <= lastSample; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            sums[k] += heights[i + k];
            moments[k] += heights[i + k] * offsets[k];
            offsets[k] += 4.0;
        }
    }
    for (std::size_t k = 0; i < lastSample; ++i, ++k) {
        sums[k] += heights[i];
        moments[k] += heights[i] * offsets[k];
    }
    const double sum = 0.5 * (heights[firstSample] + heights[lastSample]) + ((sums[0] + sums[1]) + (sums[2] + sums[3]));
    const double moment = 0.5 * (heights[lastSample] - heights[firstSample]) * 0.5 * width +
                          ((moments[0] + moments[1]) + (moments[2] + moments[3]));
    return lineFromSums(sum, moment, first, last, lastIndex);
}

LineEnds lineFromSums(double weightedSum, double weightedMoment, double first, double last, double lastIndex) {
    const double width = last - first;
    const double middle = 0.5 * (first + last);
    const double mean = weightedSum / width;
    // The trapezoid-weighted sum of squared offsets about the middle.
    const double slopePerSample = weightedMoment * 12.0 / ((width * width + 2.0) * width);
    return {mean - slopePerSample * middle, mean + slopePerSample * (lastIndex - middle)};
}

}  // namespace kestrova::itm::LeastSquaresLine
