#include "CoverageCommand.h"
#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TileCacheFiles.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kestrova {
namespace {

// A batch of 1,000 default stations (mobile, 10 mi radius, CB line of sight) on a
// 40 x 25 grid over cell N36W119, each analysis area inside the cell, run as
// `kestrova-coverage --batch stations.csv --out DIR --jobs N` runs it: every
// station's summary file and atlas.csv, flushed to disk once at the end. The
// terrain is warm: the synthetic 3601 x 3601 one-arc-second cell is on disk and
// in the provider's memory before timing, and nothing is downloaded (the server
// address points nowhere reachable). The provider is the batch's one terrain
// source, made once and handed to every run, as the process would make it.
class WarmAtlas {
public:
    static constexpr int stationCount = 1000;

    WarmAtlas() {
        TileCacheFiles::writeAtomically(folder_.path() / "cache" / "N36W119.hgt",
                                        testing::SyntheticTerrain::tileBytes(36, -119, 3601));
        CachedElevationView(*provider_).elevationMeters({36.5, -118.5});
        std::ostringstream stations;
        stations << "name,lat,lon\n";
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 40; ++column) {
                char line[96];
                std::snprintf(line, sizeof line, "station %d-%d,%.6f,%.6f\n", row, column, 36.16 + row * 0.028,
                              -118.8 + column * 0.015);
                stations << line;
            }
        }
        std::ofstream(folder_.path() / "stations.csv") << stations.str();
        environment_.makeElevationProvider = [this](const auto&, const auto&, const auto&) { return provider_; };
        environment_.now = [] { return std::chrono::sys_seconds{std::chrono::seconds{1797403856}}; };
    }

    // The whole batch on `jobs` threads.
    void run(int jobs) const {
        std::ostringstream out, err;
        const int status = runCoverageCommand({"--batch", (folder_.path() / "stations.csv").string(), "--out",
                                               (folder_.path() / "atlas").string(), "--jobs", std::to_string(jobs)},
                                              out, err, environment_);
        if (status != 0) throw std::runtime_error("the batch failed: " + err.str());
    }

private:
    testing::ScratchFolder folder_;
    std::shared_ptr<SRTMElevationProvider> provider_ = std::make_shared<SRTMElevationProvider>(
        folder_.path() / "cache", std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/");
    CoverageCommandEnvironment environment_;
};

// Counter items_per_second: stations per second, wall time.
void BM_Atlas1000StationsWarmTiles(benchmark::State& state) {
    const WarmAtlas atlas;
    const int jobs = static_cast<int>(state.range(0));
    atlas.run(jobs);  // the output folder's files exist from here on, as in a batch run again
    for (auto _ : state) atlas.run(jobs);
    state.SetItemsProcessed(state.iterations() * WarmAtlas::stationCount);
}
// Two workers, one, and one per core of the machine (its count is in the
// benchmark's name): the batch's parallel efficiency is the last rate over the
// core count times the one-worker rate.
void workerCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(2)->Arg(1);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (cores > 2) benchmark->Arg(cores);
}
BENCHMARK(BM_Atlas1000StationsWarmTiles)->Apply(workerCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrova
