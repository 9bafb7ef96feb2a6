#include "session/BandReach.h"

#include <cmath>

namespace kestrova::BandReach {

double boundaryMeters(const BearingSample& sample, const std::string& bandId) {
    const auto found = sample.bandBoundaries.find(bandId);
    if (found == sample.bandBoundaries.end() || std::isnan(found->second)) return 0.0;
    return found->second;
}

double shortStepDegrees(double from, double to) {
    double step = to - from;
    if (step > 180.0) step -= 360.0;
    if (step < -180.0) step += 360.0;
    return step;
}

}  // namespace kestrova::BandReach
