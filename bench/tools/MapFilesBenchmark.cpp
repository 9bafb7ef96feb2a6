/*
 * Times the GeoJSON, KML and CSV makers on equal synthetic coverage results, so their figures can
 * be compared. Each benchmark builds its result before the timed loop, which leaves only the make
 * call in the measurement.
 */
#include "BoundaryCSV.h"
#include "SectorGeoJSON.h"
#include "SectorKML.h"
#include "cb/CBBands.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrova;

// A full CB result: 72 bearings, every band met on every bearing (216
// five-vertex wedges), the largest map files a CB run makes.
CoverageResult fullCBResult() {
    const auto& bands = CBBands::all();
    CoverageResult result;
    result.siteParameters.location = {36.578581, -118.291995};
    result.bands.assign(bands.begin(), bands.end());
    for (int i = 0; i < 72; ++i) {
        const double wobble = 1.0 + 0.1 * (i % 7);
        // The shared factor cycles from 1.0 to 1.6, so neighbouring bearings differ while marginal
        // > good > strong holds on each. For i = 8 it is 1.1: bearing 40 gets 9900, 3300 and 1100.
        result.bearingSamples.push_back(BearingSample{
            i * 5.0, {{"cb.marginal", 9000.0 * wobble}, {"cb.good", 3000.0 * wobble}, {"cb.strong", 1000.0 * wobble}}});
    }
    return result;
}

// DoNotOptimize keeps the compiler from dropping the otherwise unused output, and with it the work
// being timed.
void BM_GeoJSONFull72x3(benchmark::State& state) {
    const CoverageResult result = fullCBResult();
    for (auto _ : state) benchmark::DoNotOptimize(SectorGeoJSON::make(result));
}
BENCHMARK(BM_GeoJSONFull72x3);

void BM_KMLFull72x3(benchmark::State& state) {
    const CoverageResult result = fullCBResult();
    for (auto _ : state) benchmark::DoNotOptimize(SectorKML::make(result));
}
BENCHMARK(BM_KMLFull72x3);

void BM_CSVFull72x3(benchmark::State& state) {
    const CoverageResult result = fullCBResult();
    for (auto _ : state) benchmark::DoNotOptimize(BoundaryCSV::make(result));
}
BENCHMARK(BM_CSVFull72x3);

}  // namespace
