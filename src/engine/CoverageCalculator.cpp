#include "engine/CoverageCalculator.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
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

    // Shared with the helper threads, which may outlive this call: a helper that
    // starts late finds no bearing left and touches nothing but this state. The
    // caller's arguments are used only by a thread holding a bearing, and the call
    // does not return while any bearing is held.
    struct Run {
        std::mutex mutex;  // guards everything below; serialises progress
        std::condition_variable idle;
        int next = 0;
        int held = 0;
        bool stopping = false;
        std::atomic<bool> stopSampling{false};
        int completed = 0;
        std::exception_ptr firstError;
        std::vector<BearingSample> samples;
    };
    const auto run = std::make_shared<Run>();
    run->samples.resize(static_cast<std::size_t>(bearingCount));
    const int count = bearingCount;

    auto computeBearing = [&](int i) {
        const double bearing = static_cast<double>(i) * step;
        const TerrainProfile profile = sampler.sampleProfile(
            parameters.location, bearing, rangeMeters, samplesPerBearing, parameters.antennaHeightAboveGroundMeters,
            parameters.receiverHeightAboveGroundMeters, parameters.frequencyMHz, &run->stopSampling);
        SiteParameters bearingParameters = parameters;
        bearingParameters.antennaGainDbi =
            (gainOffsetDbForBearing ? gainOffsetDbForBearing(bearing) : 0.0) + parameters.antennaGainDbi;
        return makeSample(bearing, bands, bandReach(profile, model, bearingParameters, bands));
    };
    // Runs on the caller and on the helpers; `state` keeps the shared state alive.
    auto work = [count, computeBearing](const std::shared_ptr<Run>& state, const Progress* report) {
        Run& r = *state;
        while (true) {
            int i = 0;
            {
                std::lock_guard lock(r.mutex);
                if (r.stopping || r.next >= count) return;
                i = r.next++;
                ++r.held;
            }
            std::optional<BearingSample> sample;
            std::exception_ptr error;
            try {
                sample = computeBearing(i);
            } catch (const TerrainProfileSampler::Stopped&) {
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(r.mutex);
            if (error && !r.firstError) {
                r.firstError = error;  // the first failure ends the collection
                r.stopping = true;
                r.stopSampling.store(true);
            }
            if (sample && !r.firstError) {
                r.samples[static_cast<std::size_t>(i)] = std::move(*sample);
                ++r.completed;
                if (*report) (*report)(static_cast<double>(r.completed) / static_cast<double>(count));
            }
            if (--r.held == 0 && (r.stopping || r.next >= count)) r.idle.notify_all();
        }
    };

    const int threads = std::min(std::max(workerCount, 1), std::max(bearingCount, 1));
    for (int t = 1; t < threads; ++t) {
        try {
            // Detached: the call waits for the bearings, never for a thread to be scheduled.
            std::thread([run, work, report = &progress]() mutable { work(run, report); }).detach();
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the bearings
        }
    }
    work(run, &progress);
    {
        std::unique_lock lock(run->mutex);
        run->idle.wait(lock, [&] { return run->held == 0 && (run->stopping || run->next >= count); });
    }
    if (run->firstError) std::rethrow_exception(run->firstError);
    return CoverageResult{parameters, std::move(bands), std::move(run->samples)};
}

}  // namespace kestrova
