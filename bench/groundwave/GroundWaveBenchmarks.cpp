// Speed of the smooth-earth ground wave for a CB station: vertical whips 2 m
// up over average ground (ε 15, σ 0.005 S/m) at 27.185 MHz, one thread.
#include "groundwave/GroundWave.h"
#include "groundwave/TerrainPath.h"

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

namespace kestrova::groundwave {
namespace {

GroundWaveInputs cbPath(double distanceKm) {
    GroundWaveInputs in;
    in.transmitterHeightMeters = 2.0;
    in.receiverHeightMeters = 2.0;
    in.frequencyMHz = 27.185;
    in.distanceKm = distanceKm;
    return in;
}

// One prediction at the given distance (km): 10 km lies inside the
// crossover distance (26.6 km: flat earth), 30 and 100 km beyond it (the
// residue series, slowest just past the crossover, where it needs most terms).
void BM_GroundWaveCB(benchmark::State& state) {
    const GroundWaveInputs inputs = cbPath(static_cast<double>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(basicTransmissionLoss(inputs));
}
BENCHMARK(BM_GroundWaveCB)->Arg(10)->Arg(30)->Arg(100);

// A table for a heat map: 200 distances from 0.25 to 50 km along one ray.
void BM_GroundWaveTable200(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 1; i <= 200; ++i) benchmark::DoNotOptimize(basicTransmissionLoss(cbPath(0.25 * i)));
    }
}
BENCHMARK(BM_GroundWaveTable200);

// One terrain-path prediction from a prepared ray (what a heat-map pixel costs):
// rolling ground read every 30 m, the receiver the given number of km out.
void BM_GroundWaveTerrainPath(benchmark::State& state) {
    const auto steps = static_cast<std::size_t>(state.range(0) * 1000 / 30);
    std::vector<double> heights;
    for (std::size_t i = 0; i <= steps; ++i) heights.push_back(200.0 + 40.0 * std::sin(static_cast<double>(i) / 40.0));
    TerrainPathInputs in;
    TerrainPathPredictor predictor(in);
    predictor.setProfile(heights, 30.0);
    for (auto _ : state) benchmark::DoNotOptimize(predictor.predict(steps));
}
BENCHMARK(BM_GroundWaveTerrainPath)->Arg(5)->Arg(16)->Arg(30);

}  // namespace
}  // namespace kestrova::groundwave
