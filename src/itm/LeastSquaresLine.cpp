#include "itm/LeastSquaresLine.h"

#include <algorithm>
#include <cmath>

namespace kestrova::itm::LeastSquaresLine {

LineEnds fitLine(const ItmProfile& profile, double fromMeters, double toMeters) {
    return fitLine(profile, fromMeters, toMeters, heightSums(profile.elevationsMeters));
}

LineEnds fitLine(const ItmProfile& profile, double fromMeters, double toMeters, const HeightSums& sums) {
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

    // The stretch's sum and first moment about its middle, every sample
    // weighted one, from the running sums; then the trapezoid's half
    // weights at the two ends.
    const double* heights = profile.elevationsMeters.data();
    const double whole = sums.heights[lastSample + 1] - sums.heights[firstSample];
    const double wholeMoment = (sums.moments[lastSample + 1] - sums.moments[firstSample]) - middle * whole;
    const double sum = whole - 0.5 * (heights[firstSample] + heights[lastSample]);
    const double moment = wholeMoment - 0.25 * width * (heights[lastSample] - heights[firstSample]);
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
