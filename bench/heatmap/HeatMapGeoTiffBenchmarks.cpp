// Speed of writing the heat map's GeoTIFF (libtiff, strips deflated apart): the
// ITM heat map of a 25 km radius on a synthetic three-arc-second cell, as
// kestrova-coverage --model itm --radius-km 25 --raster makes it, written into
// memory on 1, 2 or every worker.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "common/Workers.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/geotiff/HeatMapGeoTiff.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace kestrova {
namespace {

// The heat map, made once.
HeatMapRaster raster() {
    static const HeatMapRaster made = [] {
        testing::ScratchFolder folder;
        const auto bytes = testing::SyntheticTerrain::tileBytes(36, -119, 1201);
        std::ofstream(folder.path() / "N36W119.hgt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SRTMElevationProvider provider(folder.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/");
        const CBSetup setup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                            std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
        const SiteParameters site = setup.siteParameters({36.5, -118.5}, 25.0, 2.0, 0.0);
        HeatMapInputs inputs;
        inputs.model = HeatMapModel::itm;
        inputs.postSpacingArcSeconds = 3.0;
        return HeatMapCalculator(bench::workerCount()).compute(setup, site, inputs, provider).raster;
    }();
    return made;
}

// Workers: the argument, 0 for every worker the machine gives.
void BM_HeatMapGeoTiff25km(benchmark::State& state) {
    const HeatMapRaster heatMap = raster();
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : bench::workerCount();
    WorkerPool pool;
    pool.reserve(workers - 1);
    const HeatMapGeoTiff::ParallelItems parallel = [&](int count, const std::function<void(int)>& work) {
        runFanOut(pool, workers, count, {}, [&work](int item, const std::stop_token&) { work(item); });
    };
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = HeatMapGeoTiff::bytes(heatMap, parallel);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["pixels"] = static_cast<double>(heatMap.levelsDbm.size());
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["workers"] = workers;
}
BENCHMARK(BM_HeatMapGeoTiff25km)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrova

BENCHMARK_MAIN();
