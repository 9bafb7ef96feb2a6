#include "itm/PathParameters.h"

#include "itm/PathGeometry.h"
#include "itm/PropagationConstants.h"

#include <algorithm>
#include <cmath>

namespace kestrova::itm {

PathParameters withDerivedDistances(PathParameters path) {
    for (std::size_t j = 0; j < 2; ++j) {
        path.smoothEarthHorizonsMeters[j] = std::sqrt(2.0 * path.effectiveHeightsMeters[j] / path.curvaturePerMeter);
    }
    path.smoothEarthLineOfSightMeters = path.smoothEarthHorizonsMeters[0] + path.smoothEarthHorizonsMeters[1];
    path.lineOfSightMeters = path.horizonDistancesMeters[0] + path.horizonDistancesMeters[1];
    path.horizonRaysAngleRadians = std::max(path.horizonAnglesRadians[0] + path.horizonAnglesRadians[1],
                                            -path.lineOfSightMeters * path.curvaturePerMeter);
    return path;
}

PathParameters describePath(const ItmProfile& profile, const ItmParameters& parameters) {
    const std::size_t intervals = profile.intervalCount();
    const auto distances = sampleDistances(intervals > 0 ? intervals - 1 : 0, profile.intervalMeters);
    return describePath(profile, prepare(parameters), distances);
}

PathParameters describePath(const ItmProfile& profile, const PreparedParameters& prepared,
                            const SampleDistances& distances) {
    namespace Constants = PropagationConstants;
    const ItmParameters& parameters = prepared.parameters;
    PathParameters path;
    path.waveNumberPerMeter = prepared.waveNumberPerMeter;
    path.surfaceRefractivityNUnits = Constants::surfaceRefractivityNUnits(parameters.seaLevelRefractivityNUnits,
                                                                          Constants::systemElevationMeters(profile));
    path.curvaturePerMeter = Constants::effectiveEarthCurvaturePerMeter(path.surfaceRefractivityNUnits);
    path.groundImpedance = prepared.groundImpedance;
    path.antennaHeightsMeters = {parameters.transmitterHeightMeters, parameters.receiverHeightMeters};

    const auto geometry = PathGeometry::analysePath(profile, parameters.transmitterHeightMeters,
                                                    parameters.receiverHeightMeters, path.curvaturePerMeter,
                                                    distances);
    path.terrainIrregularityMeters = geometry.terrainIrregularityMeters;
    path.effectiveHeightsMeters = geometry.effectiveHeightsMeters;
    path.horizonDistancesMeters = geometry.horizonDistancesMeters;
    path.horizonAnglesRadians = geometry.horizonAnglesRadians;
    return withDerivedDistances(path);
}

}  // namespace kestrova::itm
