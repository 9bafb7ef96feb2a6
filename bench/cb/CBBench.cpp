#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBSetup.h"
#include "engine/CoverageCalculator.h"
#include "engine/ElevationProviding.h"
#include "common/Workers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kestrova {
namespace {

// In-memory rolling terrain: no I/O, so the benchmark measures sampling and scoring.
class RollingTerrain final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override {
        return 150.0 + 120.0 * std::sin(at.latitude * 90.0) * std::cos(at.longitude * 70.0);
    }
};

CBSetup mobileStation(const CBAntenna& antenna) {
    return CBSetup(CBSetupCategory::mobile, antenna, CBGainBasis::realisticEstimate, std::nullopt, 4.0,
                   CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
}

// One CB coverage run as the station session makes it: 72 bearings x 120 samples.
void BM_CBCoverage72x120(benchmark::State& state) {
    const CoverageCalculator calculator(std::make_shared<RollingTerrain>(), bench::workerCount());
    const CBSetup setup = mobileStation(CBAntennaCatalog::whip107());
    const SiteParameters parameters = setup.siteParameters({45.0, 7.0}, 30.0, 1.5, 0.0);
    for (auto _ : state) benchmark::DoNotOptimize(runCBCoverage(calculator, setup, parameters));
}
BENCHMARK(BM_CBCoverage72x120)->Unit(benchmark::kMillisecond)->UseRealTime();

// The antenna comparison of a mobile station: good and marginal reach of each of
// the five mobile antennas (ten flat-ground range solutions).
void BM_MobileAntennaComparison(benchmark::State& state) {
    for (auto _ : state) {
        for (const CBAntenna& antenna : CBAntennaCatalog::antennas(CBSetupCategory::mobile)) {
            const CBSetup setup = mobileStation(antenna);
            benchmark::DoNotOptimize(setup.flatGroundRangeKm(CBBands::good(), 1.5, 0.0));
            benchmark::DoNotOptimize(setup.flatGroundRangeKm(CBBands::marginal(), 1.5, 0.0));
        }
    }
}
BENCHMARK(BM_MobileAntennaComparison)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova
