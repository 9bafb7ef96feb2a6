// Speed of the shaded relief over warm tiles (a synthetic 3601 × 3601 cell held in memory).
#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "relief/ReliefRenderer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace kestrova {
namespace {

// A provider whose cache folder holds the cell N36W119, read into memory once.
struct Fixture {
    Fixture() {
        const auto bytes = testing::SyntheticTerrain::tileBytes(36, -119, 3601);
        std::ofstream(folder.path() / "N36W119.hgt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CachedElevationView(provider).elevationMeters({36.5, -118.5});
    }
    testing::ScratchFolder folder;
    // Never asked: every height comes from the cache.
    SRTMElevationProvider provider{folder.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/"};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A 1024 × 1024 relief of a 0.5° square (about 45 × 56 km), as the window draws
// over an analysis area, with the height tint; `threads` rows at once.
void BM_Relief1024(benchmark::State& state) {
    const GeoArea area{36.25, -118.75, 36.75, -118.25};
    ReliefStyle style;
    style.threadCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CachedElevationView view(fixture().provider);
        const ArgbImage image = renderRelief(view, area, 1024, 1024, style);
        if (image.pixel(512, 512) == 0) state.SkipWithError("no terrain drawn");
        benchmark::DoNotOptimize(image.argb.data());
    }
}
BENCHMARK(BM_Relief1024)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrova

BENCHMARK_MAIN();
