// Speed of heights from the user's own elevation models (a GeoTIFF read through
// GDAL's terrain source, before SRTM) beside the same heights from SRTM tiles:
// the synthetic 3601 × 3601 cell N36W119 as a tile in the disk cache and as a
// Float32 Cloud-Optimised GeoTIFF (DEFLATE, 512 × 512 blocks), the form
// Copernicus GLO-30 comes in. The model is void-filled, as GLO-30 is (each of the
// tile's voids takes its western neighbour's height); a second copy keeps the
// voids as no-data holes, which fall through to SRTM. Nothing is downloaded: the
// tile server address points nowhere reachable.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TileCacheFiles.h"
#include "elevation/gdal/GdalTerrainSource.h"
#include "engine/CoverageCalculator.h"
#include "support/GeoTiffWriting.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "common/Workers.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// The cell on disk each way, written once for every benchmark.
struct Files {
    testing::ScratchFolder cache;
    testing::ScratchFolder voidFreeModels;
    testing::ScratchFolder modelsWithHoles;
    Files() {
        const std::vector<std::uint8_t> tile = testing::SyntheticTerrain::tileBytes(36, -119, 3601);
        TileCacheFiles::writeAtomically(cache.path() / "N36W119.hgt", tile);
        testing::GeoTiffWriting::Raster model = testing::GeoTiffWriting::fromTileBytes(36, -119, tile);
        model.int16 = false;
        model.driver = "COG";
        model.compression = "DEFLATE";
        model.blockSide = 512;
        const std::string name = "Copernicus_DSM_COG_10_N36_00_W119_00_DEM.tif";
        testing::GeoTiffWriting::write(modelsWithHoles.path() / name, model);
        const double voidMarker = *model.noData;
        for (std::size_t i = 1; i < model.values.size(); ++i) {
            if (model.values[i] == voidMarker) model.values[i] = model.values[i - 1];
        }
        model.noData.reset();
        testing::GeoTiffWriting::write(voidFreeModels.path() / name, model);
    }
};

const Files& files() {
    static const Files made;
    return made;
}

std::shared_ptr<SRTMElevationProvider> srtm() {
    return std::make_shared<SRTMElevationProvider>(files().cache.path(), std::make_shared<CurlHttpClient>(),
                                                   "http://127.0.0.1:9/");
}

// What a benchmark reads: SRTM alone, or a models' folder before SRTM (the
// window's and the command's terrain).
enum Terrain : std::int64_t { srtmTiles = 0, voidFreeModel = 1, modelWithHoles = 2 };

std::shared_ptr<ElevationProviding> terrain(std::int64_t which) {
    std::vector<std::shared_ptr<TerrainSource>> models;
    if (which != srtmTiles) {
        const fs::path& folder =
            which == voidFreeModel ? files().voidFreeModels.path() : files().modelsWithHoles.path();
        models.push_back(std::make_shared<GdalTerrainSource>(std::vector<fs::path>{folder}));
    }
    return std::make_shared<LayeredElevationProvider>(models, srtm());
}

// Warms `provider` over the whole cell: every block or the tile in memory.
void warm(ElevationProviding& provider) {
    for (double latitude = 36.001; latitude < 37.0; latitude += 0.05) {
        for (double longitude = -118.999; longitude < -118.0; longitude += 0.05) {
            benchmark::DoNotOptimize(provider.elevationMeters({latitude, longitude}));
        }
    }
}

// One point lookup, warm, as a coverage run's profile makes it (arg 1: from the
// void-free GeoTIFF; arg 0: from the SRTM tile), on one thread and on two at once.
void BM_WarmLookup(benchmark::State& state) {
    // Made once and shared by the benchmark's threads.
    static const std::shared_ptr<ElevationProviding> overModels = [] {
        auto made = terrain(voidFreeModel);
        warm(*made);
        return made;
    }();
    static const std::shared_ptr<ElevationProviding> overTiles = [] {
        auto made = terrain(srtmTiles);
        warm(*made);
        return made;
    }();
    ElevationProviding& provider = state.range(0) == voidFreeModel ? *overModels : *overTiles;
    double latitude = 36.0001 + 0.01 * state.thread_index();
    for (auto _ : state) {
        benchmark::DoNotOptimize(provider.elevationMeters({latitude, -118.7}));
        latitude += 1e-5;
        if (latitude > 36.99) latitude = 36.0001;
    }
}
BENCHMARK(BM_WarmLookup)->Arg(voidFreeModel)->Arg(srtmTiles)->Threads(1)->Threads(2);

const CBSetup mobileWhip{CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                         std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0};
const GeoCoordinate site{36.5, -118.5};

// The CB model's 72 × 120 run of the default mobile station, 10 mi radius, over
// warm terrain (arg 0: the SRTM tile; arg 1: the void-free GeoTIFF; arg 2: the
// GeoTIFF with holes, whose lookups there fall through to the tile), on 2 workers
// (the caller and 1 pooled helper); wall time.
void BM_CBCoverage72x120Warm(benchmark::State& state) {
    const std::shared_ptr<ElevationProviding> provider = terrain(state.range(0));
    warm(*provider);
    CoverageCalculator calculator(provider, bench::workerCount());
    calculator.workerCount = 2;
    const SiteParameters parameters = mobileWhip.siteParameters(site, 16.09344, 2.0, 0.0);
    benchmark::DoNotOptimize(runCBCoverage(calculator, mobileWhip, parameters));
    for (auto _ : state) benchmark::DoNotOptimize(runCBCoverage(calculator, mobileWhip, parameters));
}
BENCHMARK(BM_CBCoverage72x120Warm)
    ->Arg(srtmTiles)
    ->Arg(voidFreeModel)
    ->Arg(modelWithHoles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run over cold terrain: new terrain each time, which loads the tile
// from the disk cache (arg 0), or looks through the folder and reads the blocks
// the run needs (arg 1), and also loads the tile for the holes' lookups (arg 2).
void BM_CBCoverage72x120Cold(benchmark::State& state) {
    const SiteParameters parameters = mobileWhip.siteParameters(site, 16.09344, 2.0, 0.0);
    for (auto _ : state) {
        CoverageCalculator calculator(terrain(state.range(0)), bench::workerCount());
        calculator.workerCount = 2;
        benchmark::DoNotOptimize(runCBCoverage(calculator, mobileWhip, parameters));
    }
}
BENCHMARK(BM_CBCoverage72x120Cold)
    ->Arg(srtmTiles)
    ->Arg(voidFreeModel)
    ->Arg(modelWithHoles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    // As the elevation benchmark: freed tiles and blocks stay in the heap, so the
    // cold rows measure reading and decoding rather than first-touch page faults.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Written before the first benchmark, so that no row pays for writing them.
    kestrova::files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
