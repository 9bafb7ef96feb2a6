#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBSetup.h"
#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TileCacheFiles.h"
#include "engine/CoverageCalculator.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "common/Workers.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kestrova {
namespace {

// The default mobile station, 10 mi radius, over warm one-arc-second terrain:
// the synthetic 3601 x 3601 cell N36W119 is on disk and read into the provider's
// memory before timing; nothing is downloaded (the server address points
// nowhere reachable). Wall time.
class WarmTerrainRun {
public:
    WarmTerrainRun(CBPredictionModel model, int workers) {
        calculator_.workerCount = workers;
        TileCacheFiles::writeAtomically(folder_.path() / "N36W119.hgt",
                                        testing::SyntheticTerrain::tileBytes(36, -119, 3601));
        CachedElevationView(*provider_).elevationMeters(site_);
        setup_.prediction.model = model;
    }

    CoverageResult run() const { return runCBCoverage(calculator_, setup_, parameters_); }

private:
    testing::ScratchFolder folder_;
    std::shared_ptr<SRTMElevationProvider> provider_ = std::make_shared<SRTMElevationProvider>(
        folder_.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/");
    const GeoCoordinate site_{36.5, -118.5};
    CBSetup setup_{CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                   std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0};
    SiteParameters parameters_ = setup_.siteParameters(site_, 16.09344, 2.0, 0.0);
    CoverageCalculator calculator_{provider_, bench::workerCount()};
};

// 72 bearings x 120 samples, each scored with the model's median over its ray
// prefix read every ~27 m (596 points a ray), on `workers` threads (2: the
// caller and one pooled helper; 1: the caller alone, whose CPU time is then the
// whole run's).
void BM_LongleyRiceCoverage72x120WarmTiles(benchmark::State& state) {
    const WarmTerrainRun terrain(CBPredictionModel::longleyRice, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(terrain.run());
    for (auto _ : state) benchmark::DoNotOptimize(terrain.run());
}
BENCHMARK(BM_LongleyRiceCoverage72x120WarmTiles)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CB model's run over the same warm terrain.
void BM_CBCoverage72x120WarmTiles(benchmark::State& state) {
    const WarmTerrainRun terrain(CBPredictionModel::cbLineOfSight, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(terrain.run());
    for (auto _ : state) benchmark::DoNotOptimize(terrain.run());
}
BENCHMARK(BM_CBCoverage72x120WarmTiles)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrova
