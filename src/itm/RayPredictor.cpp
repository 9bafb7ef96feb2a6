#include "itm/RayPredictor.h"

#include "itm/ModelLimits.h"
#include "itm/PointToPoint.h"

#include <algorithm>
#include <cmath>

namespace kestrova::itm {

RayPredictor::RayPredictor(const ItmParameters& parameters) : prepared_(prepare(parameters)) {}

void RayPredictor::setRay(const ItmProfile& ray) {
    ray_ = ray;
    const auto heights = ray.elevationsMeters;
    firstBadHeight_ = static_cast<std::size_t>(
        std::find_if(heights.begin(), heights.end(), [](double height) { return !std::isfinite(height); }) -
        heights.begin());
    intervalValid_ = ray.intervalMeters > 0.0 && std::isfinite(ray.intervalMeters);

    const std::size_t needed = ray.intervalCount() > 0 ? ray.intervalCount() - 1 : 0;
    if (intervalValid_ &&
        (distances_.intervalMeters != ray.intervalMeters || distances_.reciprocalsPerMeter.size() < needed)) {
        distances_ = sampleDistances(needed, ray.intervalMeters);
    }
}

ItmResult RayPredictor::predict(std::size_t intervals) const {
    if (ray_.elevationsMeters.empty()) return predictPrepared(ray_, prepared_, ItmError::profileTooShort, distances_);
    const std::size_t n = std::min(intervals, ray_.intervalCount());
    // ModelLimits::checkProfile of the prefix, in its order, from what the ray's check found.
    ItmError error = ItmError::none;
    if (n == 0) {
        error = ItmError::profileTooShort;
    } else if (!intervalValid_) {
        error = ItmError::profileIntervalInvalid;
    } else if (firstBadHeight_ <= n) {
        error = ItmError::profileElevationInvalid;
    }
    return predictPrepared(ray_.prefix(n), prepared_, error, distances_);
}

}  // namespace kestrova::itm
