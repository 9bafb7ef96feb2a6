// One ITM heat map of the default mobile station over the synthetic cell
// N36W119 (held in memory), timed (wall clock, and the processor time of all
// its threads, which other programs on the machine disturb less), with a
// digest of the raster's bits: two builds proved alike or told apart exactly,
// and a fixed workload whose instruction count (callgrind, one worker)
// compares builds.
//
//   heatmap_digest [radius km = 10] [arc-seconds: 3 or 1 = 3] [workers = 1] [runs = 1]
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "elevation/ElevationTile.h"
#include "heatmap/HeatMapCalculator.h"
#include "support/SyntheticTerrain.h"

#include "common/Timing.h"
#include "common/TileTerrain.h"
#include "common/Workers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace kestrova {
namespace {

using bench::median;
using bench::processorSeconds;
using bench::TileTerrain;

// FNV-1a over the levels' bits.
std::uint64_t digest(const std::vector<float>& levels) {
    std::uint64_t value = 14695981039346656037ull;
    for (float level : levels) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &level, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) value = (value ^ ((bits >> (8 * byte)) & 0xffu)) * 1099511628211ull;
    }
    return value;
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    const double radiusKm = argc > 1 ? std::atof(argv[1]) : 10.0;
    const bool oneArcSecond = argc > 2 && std::atoi(argv[2]) == 1;
    const int workers = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const std::int64_t side = oneArcSecond ? 3601 : 1201;

    TileTerrain terrain(*ElevationTile::fromRawBigEndianData(36, -119,
                                                             testing::SyntheticTerrain::tileBytes(36, -119, side)));
    const CBSetup setup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                        std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
    const SiteParameters site = setup.siteParameters({36.5, -118.5}, radiusKm, 2.0, 0.0);
    HeatMapInputs inputs;
    inputs.model = HeatMapModel::itm;
    inputs.postSpacingArcSeconds = oneArcSecond ? 1.0 : 3.0;
    HeatMapCalculator calculator(bench::workerCount());
    calculator.workerCount = workers;

    std::vector<double> seconds;
    std::vector<double> processor;
    HeatMapRaster raster;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = processorSeconds();
        raster = calculator.compute(setup, site, inputs, terrain).raster;
        processor.push_back(processorSeconds() - startProcessor);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const auto scored = std::count_if(raster.levelsDbm.begin(), raster.levelsDbm.end(),
                                      [](float level) { return !std::isnan(level); });
    std::printf("%d x %d pixels, %ld with a level; %d workers, medians of %d runs: %.3f s, processor %.3f s "
                "(%.2f us a pixel); digest %016llx\n",
                raster.grid.rows, raster.grid.columns, static_cast<long>(scored), workers, runs, median(seconds),
                median(processor), 1e6 * median(processor) / static_cast<double>(scored),
                static_cast<unsigned long long>(digest(raster.levelsDbm)));
    return 0;
}
