#pragma once

#include "itm/ItmProfile.h"

// The straight line that best fits a stretch of profile, used to find how
// high each antenna stands above the ground around it.
// Pure functions: safe from any thread.
namespace kestrova::itm::LeastSquaresLine {

// The fitted line's heights above the profile's two ends. Plain value.
struct LineEnds {
    double startElevationMeters = 0.0;
    double endElevationMeters = 0.0;
};

// Fits a line to the samples between `fromMeters` and `toMeters` (widened
// outward to whole samples, and to at least one interval) by least squares,
// the two end samples weighted half as the trapezoid rule weights them, and
// returns its heights at distance 0 and at the profile's end.
LineEnds fitLine(const ItmProfile& profile, double fromMeters, double toMeters);

// fitLine's last step, for a caller that sums as it goes: the line through
// samples first ... last (of a profile of `lastIndex` intervals) from their
// trapezoid-weighted sum and first moment about the stretch's middle.
LineEnds lineFromSums(double weightedSum, double weightedMoment, double first, double last, double lastIndex);

}  // namespace kestrova::itm::LeastSquaresLine
