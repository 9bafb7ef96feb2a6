#include "itm/PointToPoint.h"

#include "itm/ModelLimits.h"
#include "itm/PathParameters.h"
#include "itm/ReferenceAttenuation.h"
#include "itm/Variability.h"

#include <algorithm>
#include <cmath>

namespace kestrova::itm {

namespace {

// Compares the path with its horizons, half an interval either way counting
// as equal.
HorizonKind horizonKind(double distanceMeters, double lineOfSightMeters, double intervalMeters) {
    const double beyond = distanceMeters - lineOfSightMeters;
    const double margin = 0.5 * intervalMeters;
    const double signedExcess = std::max(beyond - margin, 0.0) - std::max(-beyond - margin, 0.0);
    if (signedExcess < 0.0) return HorizonKind::lineOfSight;
    if (signedExcess == 0.0) return HorizonKind::singleHorizon;
    return HorizonKind::doubleHorizon;
}

// An obstructed path inside the smooth-earth horizon is still diffraction:
// its line-of-sight curve leans on the diffraction line.
PropagationMode propagationMode(HorizonKind kind, ReferenceAttenuation::Region region) {
    if (kind == HorizonKind::lineOfSight) return PropagationMode::lineOfSight;
    if (region == ReferenceAttenuation::Region::troposcatter) return PropagationMode::troposcatter;
    return PropagationMode::diffraction;
}

}  // namespace

double freeSpaceLossDb(double distanceMeters, double frequencyMHz) {
    return 32.45 + 20.0 * std::log10(frequencyMHz) + 20.0 * std::log10(distanceMeters / 1000.0);
}

ItmResult predictPointToPoint(const ItmProfile& profile, const ItmParameters& parameters) {
    const PreparedParameters prepared = prepare(parameters);
    const ItmError profileError = ModelLimits::checkProfile(profile);
    if (prepared.error != ItmError::none || profileError != ItmError::none) {
        return predictPrepared(profile, prepared, profileError, SampleDistances{});
    }
    const std::size_t intervals = profile.intervalCount();
    return predictPrepared(profile, prepared, profileError,
                           sampleDistances(intervals - 1, profile.intervalMeters));
}

ItmResult predictPrepared(const ItmProfile& profile, const PreparedParameters& prepared, ItmError profileError,
                          const SampleDistances& distances) {
    ItmResult result;
    result.error = prepared.error != ItmError::none ? prepared.error : profileError;
    if (!result.ok()) return result;
    result.warnings = prepared.warnings;

    const PathParameters path = describePath(profile, prepared, distances);
    const double distance = profile.distanceMeters();

    auto& intermediate = result.intermediate;
    intermediate.distanceMeters = distance;
    intermediate.horizonAnglesRadians = path.horizonAnglesRadians;
    intermediate.horizonDistancesMeters = path.horizonDistancesMeters;
    intermediate.effectiveHeightsMeters = path.effectiveHeightsMeters;
    intermediate.terrainIrregularityMeters = path.terrainIrregularityMeters;
    intermediate.surfaceRefractivityNUnits = path.surfaceRefractivityNUnits;
    intermediate.effectiveEarthCurvaturePerMeter = path.curvaturePerMeter;
    result.horizonKind = horizonKind(distance, path.lineOfSightMeters, profile.intervalMeters);

    result.error = ModelLimits::checkPath(path, distance, result.warnings);
    if (!result.ok()) return result;

    const auto reference = ReferenceAttenuation::at(path, distance);
    result.mode = propagationMode(result.horizonKind, reference.region);
    intermediate.referenceAttenuationDb = reference.attenuationDb;
    // As freeSpaceLossDb adds its terms, the frequency's first.
    intermediate.freeSpaceLossDb = prepared.freeSpaceFrequencyTermDb + 20.0 * std::log10(distance / 1000.0);

    const Variability::PathStatistics statistics{prepared.parameters.climate, distance, path.effectiveHeightsMeters,
                                                 path.waveNumberPerMeter, path.terrainIrregularityMeters};
    const double attenuation = Variability::quantileAttenuationDb(
        reference.attenuationDb, statistics, prepared.mode, prepared.deviates, prepared.frequencyTerms, result.warnings);
    result.basicTransmissionLossDb = intermediate.freeSpaceLossDb + attenuation;
    return result;
}

}  // namespace kestrova::itm
