#include "cb/CBElevationPatternRays.h"

#include "cb/CBLineOfSightModel.h"

#include <cmath>

namespace kestrova {

void CBElevationPatternRays::scoreSamples(const TerrainProfile& ray, std::size_t stride,
                                          const SiteParameters& parameters, std::span<double> scores) const {
    levels_.scoreSamples(ray, stride, parameters, scores);
    for (std::size_t n = 1; n <= scores.size(); ++n) {
        double& score = scores[n - 1];
        if (score == CBLineOfSightModel::blockedScore || !std::isfinite(score)) continue;
        score += pattern_.elevationOffsetDb(elevationDegrees(ray, n * stride));
    }
}

double CBElevationPatternRays::elevationDegrees(const TerrainProfile& ray, std::size_t index) {
    const TerrainProfileView path = ray.prefix(index);
    return pathElevationDegrees(path.receiverHeightASL() - path.transmitterHeightASL(), path.totalDistanceMeters());
}

}  // namespace kestrova
