#include "engine/CoverageCalculator.h"
#include "engine/SimpleLOSModel.h"
#include "engine/TerrainProfileSampler.h"
#include "common/Workers.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kestrova {
namespace {

// In-memory terrain at sea level: the benchmarks measure the engine, not a tile store.
class FlatTerrain final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate&) override { return 0.0; }
};

const SiteParameters station{{36.578581, -118.291995}, 10.0, 0.0, 4.0, 27.185, 10.0,
                             PropagationModelType::simpleLineOfSight, 10.0, 0.0};

const std::vector<CoverageBand> losBands{{"los.marginal", "Partial Fresnel clearance", 0, 0.0, {1, 0.8, 0, 0.35}},
                                         {"los.clear", "Full Fresnel clearance", 1, 60.0, {0, 0.8, 0, 0.35}}};

// The whole default fan: 72 bearings x 120 samples, every prefix scored.
void BM_CoverageFlat72x120SimpleLOS(benchmark::State& state) {
    const CoverageCalculator calculator(std::make_shared<FlatTerrain>(), bench::workerCount());
    const SimpleLOSModel model;
    for (auto _ : state) {
        auto result = calculator.computeCoverage(station, model, losBands);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CoverageFlat72x120SimpleLOS)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one worker: its CPU time is the whole calculation's arithmetic.
void BM_CoverageFlat72x120SimpleLOSOneWorker(benchmark::State& state) {
    CoverageCalculator calculator(std::make_shared<FlatTerrain>(), bench::workerCount());
    calculator.workerCount = 1;
    const SimpleLOSModel model;
    for (auto _ : state) {
        auto result = calculator.computeCoverage(station, model, losBands);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CoverageFlat72x120SimpleLOSOneWorker)->Unit(benchmark::kMillisecond);

// One bearing's scoring alone: 119 prefixes of a 120-point profile, one thread.
void BM_SimpleLOSAllPrefixes120(benchmark::State& state) {
    const TerrainProfileSampler sampler(std::make_shared<FlatTerrain>());
    const auto profile = sampler.sampleProfile(station.location, 45.0, 10000.0, 120, 10.0, 10.0, 27.185);
    const SimpleLOSModel model;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t n = 1; n < profile.points.size(); ++n) sum += model.evaluate(profile.prefix(n), station);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SimpleLOSAllPrefixes120)->Unit(benchmark::kMicrosecond);

// One profile walk: 120 great-circle destinations and elevation calls.
void BM_SampleProfile120(benchmark::State& state) {
    const TerrainProfileSampler sampler(std::make_shared<FlatTerrain>());
    for (auto _ : state) {
        auto profile = sampler.sampleProfile(station.location, 45.0, 10000.0, 120, 10.0, 10.0, 27.185);
        benchmark::DoNotOptimize(profile);
    }
}
BENCHMARK(BM_SampleProfile120)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova
