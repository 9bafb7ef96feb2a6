#include "cb/CBBands.h"
#include "session/CBProfile.h"
#include "session/CBStation.h"
#include "session/SectorPolygonBuilder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrova;

// A full CB result: 72 bearings, every band met on every bearing, so every
// step makes a five-vertex wedge (216 wedges, 864 destinations).
CoverageResult fullCBResult() {
    const auto& bands = CBBands::all();
    CoverageResult result;
    result.siteParameters.location = {36.578581, -118.291995};
    result.bands.assign(bands.begin(), bands.end());
    for (int i = 0; i < 72; ++i) {
        const double wobble = 1.0 + 0.1 * (i % 7);
        result.bearingSamples.push_back(BearingSample{
            i * 5.0, {{"cb.marginal", 9000.0 * wobble}, {"cb.good", 3000.0 * wobble}, {"cb.strong", 1000.0 * wobble}}});
    }
    return result;
}

void BM_BuildSectors72x3(benchmark::State& state) {
    const CoverageResult result = fullCBResult();
    for (auto _ : state) benchmark::DoNotOptimize(SectorPolygonBuilder::buildSectors(result));
}
BENCHMARK(BM_BuildSectors72x3);

void BM_EncodeProfileWithMetrics(benchmark::State& state) {
    const CBProfile profile = *CBStation{}.profile("CBProfile", {}, fullCBResult());
    for (auto _ : state) benchmark::DoNotOptimize(profile.encoded());
}
BENCHMARK(BM_EncodeProfileWithMetrics);

}  // namespace
