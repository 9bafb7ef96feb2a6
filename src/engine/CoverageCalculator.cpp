#include "engine/CoverageCalculator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace kestrova {

namespace {

int defaultWorkerCount() {
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

// Farthest distance per band (index-aligned with the sorted bands) along one profile.
std::vector<double> bandReach(const TerrainProfile& profile, const PropagationModel& model,
                              const SiteParameters& parameters, const std::vector<CoverageBand>& bands) {
    std::vector<double> reach(bands.size(), 0.0);
    for (std::size_t n = 1; n < profile.points.size(); ++n) {
        const double score = model.evaluate(profile.prefix(n), parameters);
        const double distance = profile.points[n].distanceMeters;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (score >= bands[b].minimumScore && distance > reach[b]) reach[b] = distance;
        }
    }
    return reach;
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

CoverageCalculator::CoverageCalculator(std::shared_ptr<ElevationProviding> elevationProvider)
    : sampler(std::move(elevationProvider)), workerCount(defaultWorkerCount()) {}

CoverageResult CoverageCalculator::computeCoverage(const SiteParameters& parameters, const PropagationModel& model,
                                                   std::vector<CoverageBand> bands,
                                                   const GainOffset& gainOffsetDbForBearing,
                                                   const Progress& progress) const {
    if (bearingCount < 0) {
        std::fprintf(stderr, "CoverageCalculator: negative bearingCount %d\n", bearingCount);
        std::abort();
    }
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength < b.strength; });
    const double rangeMeters = parameters.maxAnalysisRangeKm * 1000.0;
    const double step = 360.0 / static_cast<double>(bearingCount);

    std::vector<BearingSample> samples(static_cast<std::size_t>(bearingCount));
    std::atomic<int> nextBearing{0};
    std::atomic<bool> stopping{false};
    std::mutex collectMutex;  // guards samples, completed and firstError; serialises progress
    int completed = 0;
    std::exception_ptr firstError;

    auto computeBearing = [&](int i) {
        const double bearing = static_cast<double>(i) * step;
        const TerrainProfile profile = sampler.sampleProfile(
            parameters.location, bearing, rangeMeters, samplesPerBearing, parameters.antennaHeightAboveGroundMeters,
            parameters.receiverHeightAboveGroundMeters, parameters.frequencyMHz, &stopping);
        SiteParameters bearingParameters = parameters;
        bearingParameters.antennaGainDbi =
            (gainOffsetDbForBearing ? gainOffsetDbForBearing(bearing) : 0.0) + parameters.antennaGainDbi;
        return makeSample(bearing, bands, bandReach(profile, model, bearingParameters, bands));
    };

    auto work = [&] {
        while (!stopping.load(std::memory_order_relaxed)) {
            const int i = nextBearing.fetch_add(1);
            if (i >= bearingCount) return;
            try {
                BearingSample sample = computeBearing(i);
                std::lock_guard lock(collectMutex);
                if (firstError) return;  // the collection ended with the first failure
                samples[static_cast<std::size_t>(i)] = std::move(sample);
                ++completed;
                if (progress) progress(static_cast<double>(completed) / static_cast<double>(bearingCount));
            } catch (const TerrainProfileSampler::Stopped&) {
                return;
            } catch (...) {
                std::lock_guard lock(collectMutex);
                if (!firstError) firstError = std::current_exception();
                stopping.store(true);
                return;
            }
        }
    };

    const int threads = std::min(std::max(workerCount, 1), std::max(bearingCount, 1));
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no more threads to be had: the ones running share the bearings
            }
        }
        work();
    }
    if (firstError) std::rethrow_exception(firstError);
    return CoverageResult{parameters, std::move(bands), std::move(samples)};
}

}  // namespace kestrova
