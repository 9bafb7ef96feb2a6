#pragma once

#include "engine/CoverageBand.h"
#include "engine/CoverageResult.h"
#include "engine/DirectedCoverage.h"
#include "engine/PropagationModel.h"
#include "engine/RayModel.h"
#include "engine/SiteParameters.h"
#include "engine/TerrainProfileSampler.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace kestrova {

class WorkerPool;

// Casts a fan of bearings from a site, samples a terrain profile along each,
// scores every sample with a propagation model and records per bearing and band
// the farthest distance at which the band is met.
//
// Threads: a value; one calculator (and its copies) may run several calculations
// at once. A calculation fans its bearings out (runFanOut) over `workerCount`
// threads, the helpers from a pool that the calculator and its copies share
// (given, so that other runs can share it too, or made for it) and started on
// first use. Whichever way a call ends (result, failure, cancellation, a throwing
// callback), it returns only once no thread holds one of its bearings.
class CoverageCalculator {
public:
    // Antenna pattern correction in dB for a bearing in degrees; called from any thread.
    using GainOffset = std::function<double(double bearingDegrees)>;
    // Fraction of bearings finished, rising to 1.0 in steps of one bearing (of
    // 1/100 beyond 100 bearings), on the calling thread, one call at a time, never
    // after the call has returned; 1.0 only for a call that returns its result.
    // An exception it throws ends the run as its first error.
    using Progress = std::function<void(double fraction)>;

    // `workerCount` threads per calculation (the program's defaultWorkerCount, or
    // 1 to keep to the calling thread); helpers from `helpers`, or a pool of its own.
    CoverageCalculator(std::shared_ptr<ElevationProviding> elevationProvider, int workerCount,
                       std::shared_ptr<WorkerPool> helpers = nullptr);

    TerrainProfileSampler sampler;
    int bearingCount = 72;
    int samplesPerBearing = 120;
    int workerCount;

    // Fails with the first error (of the elevation source or the progress callback,
    // rethrown unchanged, no partial result). A stop requested through `stop`
    // before the call returns ends the run within the elevation request each
    // thread has in hand, and the call throws CoverageCancelled.
    CoverageResult computeCoverage(const SiteParameters& parameters, const PropagationModel& model,
                                   std::vector<CoverageBand> bands, const GainOffset& gainOffsetDbForBearing = {},
                                   const Progress& progress = {}, std::stop_token stop = {}) const;

    // The same calculation with a model that scores whole rays, each ray read with
    // raySubdivision(parameters, terrainSpacingMeters) terrain points per fan step;
    // a band's boundary is still the distance of a fan sample.
    CoverageResult computeCoverage(const SiteParameters& parameters, const RayModel& model,
                                   double terrainSpacingMeters, std::vector<CoverageBand> bands,
                                   const GainOffset& gainOffsetDbForBearing = {}, const Progress& progress = {},
                                   std::stop_token stop = {}) const;

    // The dB a sample's score gains when the other station talks back, for a
    // bearing's own parameters (its pattern included); called from any thread.
    using TalkBackShift = std::function<double(const SiteParameters& atBearing)>;

    // The same calculation in the three directions for a model whose score is a
    // level: each sample scored once (one path loss both ways, by reciprocity),
    // the other station's level its score plus `talkBackShift`, the two-way one
    // the weaker of the two. `heard` is the plain calculation's result.
    DirectedCoverage computeDirectedCoverage(const SiteParameters& parameters, const RayModel& model,
                                             double terrainSpacingMeters, std::vector<CoverageBand> bands,
                                             const GainOffset& gainOffsetDbForBearing,
                                             const TalkBackShift& talkBackShift, const Progress& progress = {},
                                             std::stop_token stop = {}) const;

    // Runs the built-in model and bands named by `parameters.propagationModel`, with no gain offset.
    CoverageResult computeCoverage(const SiteParameters& parameters, const Progress& progress = {},
                                   std::stop_token stop = {}) const;

    // The pieces of one bearing of a calculation, for scoring a single sample as
    // the calculation does. The bearing of fan index `index`, degrees:
    double fanBearingDegrees(int index) const;
    // The `samplesPerBearing` samples along `bearingDegrees` out to the analysis
    // range; fails and stops as TerrainProfileSampler::sampleProfile does.
    TerrainProfile bearingProfile(const SiteParameters& parameters, double bearingDegrees,
                                  std::stop_token stop = {}) const;
    // Terrain points per fan step so that a ray's points lie at most
    // `terrainSpacingMeters` apart: 1 (the fan's own samples) when the fan is that
    // fine already or the spacing is not a positive number; never above maxRaySubdivision.
    int raySubdivision(const SiteParameters& parameters, double terrainSpacingMeters) const;
    static constexpr int maxRaySubdivision = 100;
    // The bearing's ray with `subdivision` points per fan step, out to the analysis
    // range: fan sample n is point n * subdivision (>= 1). With 1 it is bearingProfile.
    TerrainProfile rayProfile(const SiteParameters& parameters, double bearingDegrees, int subdivision,
                              std::stop_token stop = {}) const;
    // `parameters` with the antenna pattern's offset toward a bearing added to the antenna gain.
    static SiteParameters bearingParameters(const SiteParameters& parameters, double gainOffsetDb);

private:
    std::shared_ptr<WorkerPool> helpers_;
};

}  // namespace kestrova
