#pragma once

#include "engine/CoverageBand.h"
#include "engine/CoverageResult.h"
#include "engine/PropagationModel.h"
#include "engine/SiteParameters.h"
#include "engine/TerrainProfileSampler.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrova {

// Casts a fan of bearings from a site, samples a terrain profile along each,
// scores every sample with a propagation model and records per bearing and band
// the farthest distance at which the band is met.
//
// Threads: a value; one calculator may run several calculations at once. Each
// calculation runs its bearings on a bounded pool of `workerCount` threads (the
// calling thread is one of them). The call returns once every bearing is done,
// without waiting for a helper thread that never got one to be scheduled.
class CoverageCalculator {
public:
    // Antenna pattern correction in dB for a bearing in degrees; called from any thread.
    using GainOffset = std::function<double(double bearingDegrees)>;
    // Fraction of bearings finished, 1/bearingCount ... 1.0; called one call at a time.
    using Progress = std::function<void(double fraction)>;

    explicit CoverageCalculator(std::shared_ptr<ElevationProviding> elevationProvider);

    TerrainProfileSampler sampler;
    int bearingCount = 72;
    int samplesPerBearing = 120;
    int workerCount;

    // Fails with the first elevation error (rethrown unchanged, no partial result).
    CoverageResult computeCoverage(const SiteParameters& parameters, const PropagationModel& model,
                                   std::vector<CoverageBand> bands, const GainOffset& gainOffsetDbForBearing = {},
                                   const Progress& progress = {}) const;

    // Runs the built-in model and bands named by `parameters.propagationModel`, with no gain offset.
    CoverageResult computeCoverage(const SiteParameters& parameters, const Progress& progress = {}) const;
};

}  // namespace kestrova
