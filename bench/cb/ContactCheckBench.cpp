#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBSetup.h"
#include "cb/ContactCheck.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TileCacheFiles.h"
#include "geodesy/GeoMath.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kestrova {
namespace {

// A contact check over a 30 km path (1001 samples about 30 m apart) through the
// real provider with its tile warm in the memory cache: the 1-arc-second
// synthetic cell is on disk and read once before timing; nothing is downloaded
// (the server address points nowhere reachable).
void BM_ContactCheck30kmWarmTiles(benchmark::State& state) {
    const testing::ScratchFolder folder;
    TileCacheFiles::writeAtomically(folder.path() / "N36W119.hgt",
                                    testing::SyntheticTerrain::tileBytes(36, -119, 3601));
    SRTMElevationProvider provider(folder.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/");
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::antron99(), CBGainBasis::realisticEstimate,
                        std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
    const GeoCoordinate station{36.3, -118.8};
    const SiteParameters parameters = setup.siteParameters(station, 30.0, 1.5, 0.0);
    const GeoCoordinate target = GeoMath::destination(station, 40.0, 30000.0);
    benchmark::DoNotOptimize(checkContact(setup, parameters, target, provider));
    for (auto _ : state) benchmark::DoNotOptimize(checkContact(setup, parameters, target, provider));
}
BENCHMARK(BM_ContactCheck30kmWarmTiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
