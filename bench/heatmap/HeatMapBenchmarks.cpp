// Speed of the signal heat map over warm tiles: a synthetic one-arc-second cell
// (3601 × 3601) held in the provider's memory, read as a run reads it.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "heatmap/HeatMapCalculator.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "common/Workers.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <fstream>
#include <string_view>

namespace kestrova {
namespace {

// A provider whose cache folder holds the cell N36W119, read into memory once.
struct Fixture {
    Fixture() {
        const auto bytes = testing::SyntheticTerrain::tileBytes(36, -119, 3601);
        std::ofstream(folder.path() / "N36W119.hgt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        provider.elevationMeters({36.5, -118.5});
    }
    testing::ScratchFolder folder;
    // Never asked: every height comes from the cache.
    SRTMElevationProvider provider{folder.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/"};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The default mobile station in the middle of the cell.
CBSetup mobileSetup() {
    return CBSetup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(),
                   CBGainBasis::realisticEstimate, std::nullopt, 4.0, CBChannels::defaultChannel,
                   CBPolarization::vertical, 90.0);
}

void runHeatMap(benchmark::State& state, HeatMapModel model, double radiusKm, int workers) {
    const CBSetup setup = mobileSetup();
    const SiteParameters site = setup.siteParameters({36.5, -118.5}, radiusKm, 2.0, 0.0);
    HeatMapInputs inputs;
    inputs.model = model;
    inputs.postSpacingArcSeconds = 1.0;
    HeatMapCalculator calculator(bench::workerCount());
    calculator.workerCount = workers;
    std::size_t pixels = 0;
    for (auto _ : state) {
        const HeatMapResult result = calculator.compute(setup, site, inputs, fixture().provider);
        pixels = result.raster.levelsDbm.size();
        benchmark::DoNotOptimize(result.raster.levelsDbm.data());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

// The CB model's heat map for a 10 mi radius on one-arc-second terrain; `workers` threads.
void BM_CBHeatMap10mi(benchmark::State& state) {
    runHeatMap(state, HeatMapModel::cbLineOfSight, 16.09344, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CBHeatMap10mi)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ITM heat map for a 10 mi radius on one-arc-second terrain, 2 threads.
void BM_ItmHeatMap10mi(benchmark::State& state) {
    runHeatMap(state, HeatMapModel::itm, 16.09344, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ItmHeatMap10mi)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The ground wave's heat map for the same station, radius and terrain, 2 threads, beside ITM's.
void BM_GroundWaveHeatMap10mi(benchmark::State& state) {
    runHeatMap(state, HeatMapModel::groundWave, 16.09344, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GroundWaveHeatMap10mi)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    // Keep freed buffers in the heap between iterations, so each run measures the
    // code rather than first-touch page faults on fresh memory (paid by a first
    // run, and very costly on some virtual machines); the README gives both.
    if (argc < 2 || std::string_view(argv[argc - 1]) != "--fresh-memory") {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    } else {
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
