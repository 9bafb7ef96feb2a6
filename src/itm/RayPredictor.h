#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"
#include "itm/ItmResult.h"
#include "itm/PreparedParameters.h"
#include "itm/SampleDistances.h"

#include <cstddef>

namespace kestrova::itm {

// Point-to-point predictions over the prefixes of one terrain ray, such as a
// coverage ray or a heat map's: predict(n) is predictPointToPoint over the
// ray's first n intervals, bit for bit (both run predictPrepared), with what
// no prefix changes worked out once: the parameters' terms, the check of the
// heights and the sample distances.
// Not thread-safe (it keeps tables): one per thread, ray after ray.
class RayPredictor {
public:
    explicit RayPredictor(const ItmParameters& parameters);

    // A new ray, borrowed: its heights must outlive the predictions over it.
    void setRay(const ItmProfile& ray);

    // Over the ray's first `intervals` intervals (at most all of them).
    ItmResult predict(std::size_t intervals) const;

private:
    PreparedParameters prepared_;
    ItmProfile ray_;
    bool intervalValid_ = false;
    std::size_t firstBadHeight_ = 0;   // the first height that is not a finite number, or their count
    SampleDistances distances_;
};

}  // namespace kestrova::itm
