#include "engine/CoverageCalculator.h"

#include "engine/FanOut.h"
#include "engine/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace kestrova {

namespace {

// The PropagationModel of a plain calculation, scoring each fan sample's prefix alone.
class EachPrefix final : public RayModel {
public:
    explicit EachPrefix(const PropagationModel& model) : model_(model) {}

    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override {
        for (std::size_t n = 1; n <= scores.size(); ++n) {
            scores[n - 1] = model_.evaluate(ray.prefix(n * stride), parameters);
        }
    }

private:
    const PropagationModel& model_;
};

// Farthest distance per band (index-aligned with the sorted bands) of the scores
// of one ray's fan samples.
std::vector<double> bandReach(const TerrainProfile& ray, std::size_t stride, std::span<const double> scores,
                              const std::vector<CoverageBand>& bands) {
    std::vector<double> reach(bands.size(), 0.0);
    for (std::size_t n = 1; n <= scores.size(); ++n) {
        const double score = scores[n - 1];
        const double distance = ray.points[n * stride].distanceMeters;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (meetsBand(score, bands[b]) && distance > reach[b]) reach[b] = distance;
        }
    }
    return reach;
}

std::vector<double> rayScores(const TerrainProfile& ray, std::size_t stride, const RayModel& model,
                              const SiteParameters& parameters) {
    std::vector<double> scores((ray.points.size() - 1) / stride);
    model.scoreSamples(ray, stride, parameters, scores);
    return scores;
}

// Bands sharing an id share one boundary: the farthest of their reaches.
BearingSample makeSample(double bearingDegrees, const std::vector<CoverageBand>& bands,
                         const std::vector<double>& reach) {
    BearingSample sample{bearingDegrees, {}};
    for (std::size_t b = 0; b < bands.size(); ++b) {
        auto [entry, inserted] = sample.bandBoundaries.try_emplace(bands[b].id, reach[b]);
        if (!inserted) entry->second = std::max(entry->second, reach[b]);
    }
    return sample;
}

}  // namespace

CoverageCalculator::CoverageCalculator(std::shared_ptr<ElevationProviding> elevationProvider, int workers,
                                       std::shared_ptr<WorkerPool> helpers)
    : sampler(std::move(elevationProvider)),
      workerCount(workers),
      helpers_(helpers ? std::move(helpers) : std::make_shared<WorkerPool>()) {}

CoverageResult CoverageCalculator::computeCoverage(const SiteParameters& parameters, const PropagationModel& model,
                                                   std::vector<CoverageBand> bands,
                                                   const GainOffset& gainOffsetDbForBearing,
                                                   const Progress& progress, std::stop_token stop) const {
    return computeCoverage(parameters, EachPrefix(model), 0.0, std::move(bands), gainOffsetDbForBearing, progress,
                           std::move(stop));
}

CoverageResult CoverageCalculator::computeCoverage(const SiteParameters& parameters, const RayModel& model,
                                                   double terrainSpacingMeters, std::vector<CoverageBand> bands,
                                                   const GainOffset& gainOffsetDbForBearing,
                                                   const Progress& progress, std::stop_token stop) const {
    if (bearingCount < 0) {
        std::fprintf(stderr, "CoverageCalculator: negative bearingCount %d\n", bearingCount);
        std::abort();
    }
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength < b.strength; });
    const int subdivision = raySubdivision(parameters, terrainSpacingMeters);
    std::vector<BearingSample> samples(static_cast<std::size_t>(bearingCount));
    // Each bearing writes only its own sample.
    runFanOut(
        *helpers_, workerCount, bearingCount, std::move(stop),
        [&](int i, const std::stop_token& stopSampling) {
            const double bearing = fanBearingDegrees(i);
            const TerrainProfile ray = rayProfile(parameters, bearing, subdivision, stopSampling);
            samples[static_cast<std::size_t>(i)] = makeSample(
                bearing, bands,
                bandReach(ray, static_cast<std::size_t>(subdivision),
                          rayScores(ray, static_cast<std::size_t>(subdivision), model,
                                    bearingParameters(parameters, gainOffsetDbForBearing ? gainOffsetDbForBearing(bearing)
                                                                                         : 0.0)),
                          bands));
        },
        progress);
    return CoverageResult{parameters, std::move(bands), std::move(samples)};
}

DirectedCoverage CoverageCalculator::computeDirectedCoverage(const SiteParameters& parameters, const RayModel& model,
                                                             double terrainSpacingMeters, std::vector<CoverageBand> bands,
                                                             const GainOffset& gainOffsetDbForBearing,
                                                             const TalkBackShift& talkBackShift,
                                                             const Progress& progress, std::stop_token stop) const {
    if (bearingCount < 0) {
        std::fprintf(stderr, "CoverageCalculator: negative bearingCount %d\n", bearingCount);
        std::abort();
    }
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength < b.strength; });
    const int subdivision = raySubdivision(parameters, terrainSpacingMeters);
    const auto stride = static_cast<std::size_t>(subdivision);
    const auto count = static_cast<std::size_t>(bearingCount);
    std::vector<BearingSample> heard(count), hears(count), twoWay(count);
    // Each bearing writes only its own samples.
    runFanOut(
        *helpers_, workerCount, bearingCount, std::move(stop),
        [&](int i, const std::stop_token& stopSampling) {
            const double bearing = fanBearingDegrees(i);
            const TerrainProfile ray = rayProfile(parameters, bearing, subdivision, stopSampling);
            const SiteParameters atBearing =
                bearingParameters(parameters, gainOffsetDbForBearing ? gainOffsetDbForBearing(bearing) : 0.0);
            const std::vector<double> scores = rayScores(ray, stride, model, atBearing);
            const double shift = talkBackShift ? talkBackShift(atBearing) : 0.0;
            std::vector<double> back(scores.size()), both(scores.size());
            for (std::size_t n = 0; n < scores.size(); ++n) {
                back[n] = scores[n] + shift;
                both[n] = twoWayLevel(scores[n], back[n]);
            }
            const auto index = static_cast<std::size_t>(i);
            heard[index] = makeSample(bearing, bands, bandReach(ray, stride, scores, bands));
            hears[index] = makeSample(bearing, bands, bandReach(ray, stride, back, bands));
            twoWay[index] = makeSample(bearing, bands, bandReach(ray, stride, both, bands));
        },
        progress);
    return DirectedCoverage{CoverageResult{parameters, bands, std::move(heard)},
                            CoverageResult{parameters, bands, std::move(hears)},
                            CoverageResult{parameters, bands, std::move(twoWay)}};
}

double CoverageCalculator::fanBearingDegrees(int index) const {
    return static_cast<double>(index) * (360.0 / static_cast<double>(bearingCount));
}

TerrainProfile CoverageCalculator::bearingProfile(const SiteParameters& parameters, double bearingDegrees,
                                                  std::stop_token stop) const {
    return rayProfile(parameters, bearingDegrees, 1, std::move(stop));
}

int CoverageCalculator::raySubdivision(const SiteParameters& parameters, double terrainSpacingMeters) const {
    const double fanStep = parameters.maxAnalysisRangeKm * 1000.0 / static_cast<double>(samplesPerBearing - 1);
    // Written so that NaN, infinities and a spacing of 0 fall to the fan's own samples.
    if (!(terrainSpacingMeters > 0.0) || !(fanStep > terrainSpacingMeters) || !std::isfinite(fanStep)) return 1;
    return static_cast<int>(std::min(std::ceil(fanStep / terrainSpacingMeters), double{maxRaySubdivision}));
}

TerrainProfile CoverageCalculator::rayProfile(const SiteParameters& parameters, double bearingDegrees,
                                              int subdivision, std::stop_token stop) const {
    return sampler.sampleProfile(parameters.location, bearingDegrees, parameters.maxAnalysisRangeKm * 1000.0,
                                 (samplesPerBearing - 1) * subdivision + 1, parameters.antennaHeightAboveGroundMeters,
                                 parameters.receiverHeightAboveGroundMeters, parameters.frequencyMHz,
                                 std::move(stop));
}

SiteParameters CoverageCalculator::bearingParameters(const SiteParameters& parameters, double gainOffsetDb) {
    SiteParameters atBearing = parameters;
    atBearing.antennaGainDbi = gainOffsetDb + parameters.antennaGainDbi;
    return atBearing;
}

}  // namespace kestrova
