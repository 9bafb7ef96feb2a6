// Kestrova's ITM heat map beside SPLAT! 1.4.2's (Debian's splat, run as an
// outside program: -L -olditm) on the same smooth synthetic terrain, radius
// and post spacing: alternating runs, the median time of each and their ratio,
// and how far the two programs' path losses lie apart pixel by pixel. Also the
// processor time of each (ours: all our threads; SPLAT!'s: its process, one
// thread), which a busy machine disturbs less than the wall clock.
//
//   heatmap_vs_splat [radius km = 25] [runs = 5] [post spacing arc-seconds: 3, or 1 for splat-hd]
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "elevation/ElevationTile.h"
#include "heatmap/HeatMapCalculator.h"
#include "support/ScratchFolder.h"

#include "common/Timing.h"
#include "common/TileTerrain.h"
#include "common/Workers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace kestrova {
namespace {

using bench::median;
using bench::processorSeconds;
using bench::TileTerrain;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The cell 40-41° N, 74-75° W: rolling hills a few kilometres across, 60 to
// 540 m high, smooth from post to post.
double terrainMeters(double latitude, double longitude) {
    const double y = (latitude - 40.0) * 111.2;   // km
    const double x = (longitude + 75.0) * 84.6;  // km
    return 300.0 + 120.0 * std::sin(x / 4.1) * std::cos(y / 5.3) + 80.0 * std::sin((x + y) / 2.7 + 1.0)
           + 40.0 * std::cos((x - 2.0 * y) / 1.9);
}

// The post `rowFromSouth`, `columnFromWest` of a grid of `perDegree` posts a degree.
int post(int perDegree, int rowFromSouth, int columnFromWest) {
    return static_cast<int>(std::lround(terrainMeters(40.0 + static_cast<double>(rowFromSouth) / perDegree,
                                                      -75.0 + static_cast<double>(columnFromWest) / perDegree)));
}

// SPLAT!'s data file: west, south, east, north edges (longitudes west), then
// the posts row by row from the south, each row from the east.
// The -hd program reads 3600 × 3600 posts under "-hd" in the name.
void writeSdf(const fs::path& folder, int perDegree) {
    std::ofstream out(folder / (perDegree == 3600 ? "40:41:74:75-hd.sdf" : "40:41:74:75.sdf"));
    out << "75\n40\n74\n41\n";
    for (int row = 0; row < perDegree; ++row) {
        std::string line;
        for (int fromEast = 0; fromEast < perDegree; ++fromEast) {
            line += std::to_string(post(perDegree, row, perDegree - fromEast)) + "\n";
        }
        out << line;
    }
}

// The same posts as an SRTM tile (northern row first).
ElevationTile tile(int perDegree) {
    std::vector<std::uint8_t> bytes;
    for (int fromNorth = 0; fromNorth <= perDegree; ++fromNorth) {
        for (int column = 0; column <= perDegree; ++column) {
            const auto value =
                static_cast<std::uint16_t>(static_cast<std::int16_t>(post(perDegree, perDegree - fromNorth, column)));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
            bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
        }
    }
    return *ElevationTile::fromRawBigEndianData(40, -75, bytes);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the ended child processes so far (user and system).
double childrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    const double radiusKm = argc > 1 ? std::atof(argv[1]) : 25.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool oneArcSecond = argc > 3 && std::atoi(argv[3]) == 1;
    const int perDegree = oneArcSecond ? 3600 : 1200;
    const GeoCoordinate station{40.5, -74.5};
    constexpr double transmitterMeters = 10.0;
    constexpr double receiverMeters = 2.0;

    testing::ScratchFolder folder;
    writeSdf(folder.path(), perDegree);
    std::ofstream(folder.path() / "tx.qth") << "TX\n40.5\n74.5\n" << transmitterMeters << " meters\n";
    std::ofstream(folder.path() / "tx.lrp") << "15.000\n0.005\n301.000\n27.185\n5\n1\n0.50\n0.50\n";
    std::ostringstream command;
    command << "cd '" << folder.path().string() << "' && " << (oneArcSecond ? "splat-hd" : "splat") << " -t tx.qth -L " << receiverMeters << " -R " << radiusKm
            << " -metric -olditm -N -ngs -db 300 -o map.ppm -ano losses.txt > splat.log 2>&1";

    TileTerrain terrain(tile(perDegree));
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::verticalDipole(), CBGainBasis::realisticEstimate,
                        0.0, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
    SiteParameters site = setup.siteParameters(station, radiusKm, receiverMeters, 0.0);
    site.antennaHeightAboveGroundMeters = transmitterMeters;
    HeatMapInputs inputs;
    inputs.model = HeatMapModel::itm;
    inputs.postSpacingArcSeconds = oneArcSecond ? 1.0 : 3.0;
    const HeatMapCalculator calculator(bench::workerCount());

    std::vector<double> ours, splat, oursProcessor, splatProcessor;
    HeatMapRaster raster;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        const double ownBefore = processorSeconds();
        raster = calculator.compute(setup, site, inputs, terrain).raster;
        ours.push_back(secondsSince(start));
        oursProcessor.push_back(processorSeconds() - ownBefore);
        start = Clock::now();
        const double childrenBefore = childrenProcessorSeconds();
        const int status = std::system(command.str().c_str());
        splatProcessor.push_back(childrenProcessorSeconds() - childrenBefore);
        if (status != 0) {
            std::cerr << "splat failed (is Debian's splat installed?); see its log in a kept copy of "
                      << folder.path() << "\n";
            return 1;
        }
        splat.push_back(secondsSince(start));
    }

    // Path loss per pixel: SPLAT!'s from its file, ours from the level.
    const double radiated = 10.0 * std::log10(site.transmitPowerWatts * 1000.0) + site.antennaGainDbi
                            + site.receiverAntennaGainDbi;
    std::ifstream losses(folder.path() / "losses.txt");
    std::vector<double> differences;
    std::size_t splatPixels = 0;
    for (std::string line; std::getline(losses, line);) {
        if (line.find(';') != std::string::npos) continue;  // the header lines
        double latitude = 0, westLongitude = 0, azimuth = 0, elevation = 0, loss = 0;
        if (std::sscanf(line.c_str(), "%lf, %lf, %lf, %lf, %lf", &latitude, &westLongitude, &azimuth, &elevation,
                        &loss)
            != 5) {
            continue;
        }
        ++splatPixels;
        const auto pixel = raster.pixelAt({latitude, -westLongitude});
        if (!pixel) continue;
        const float level = raster.level(pixel->first, pixel->second);
        if (std::isnan(level)) continue;
        differences.push_back(std::abs((radiated - level) - loss));
    }
    const double within3 = static_cast<double>(std::count_if(differences.begin(), differences.end(),
                                                             [](double d) { return d <= 3.0; }))
                           / std::max<std::size_t>(differences.size(), 1);

    std::printf("radius %.1f km, %s posts, %d runs each, alternating\n", radiusKm,
                oneArcSecond ? "one-arc-second" : "three-arc-second", runs);
    std::printf("Kestrova ITM heat map (%d threads): median %.3f s\n", calculator.workerCount, median(ours));
    std::printf("%s -L -olditm: median %.3f s\n", oneArcSecond ? "splat-hd" : "splat", median(splat));
    std::printf("ratio (SPLAT! / Kestrova): %.1f\n", median(splat) / median(ours));
    std::printf("processor time: ours %.3f s (all threads), SPLAT! %.3f s (the shell included); "
                "SPLAT!'s over half of ours (two cores fully used): %.1f\n",
                median(oursProcessor), median(splatProcessor),
                median(splatProcessor) / (0.5 * median(oursProcessor)));
    // Parallel efficiency: the processor time over the wall time of all the
    // threads the map may use; 1 when every thread works all the time.
    std::printf("processor time SPLAT! / ours: %.2f; parallel efficiency %.2f on %d threads\n",
                median(splatProcessor) / median(oursProcessor),
                median(oursProcessor) / (median(ours) * calculator.workerCount), calculator.workerCount);
    std::printf("agreement over %zu of SPLAT!'s %zu pixels: median |difference| %.2f dB, %.1f %% within 3 dB\n",
                differences.size(), splatPixels, median(differences), 100.0 * within3);
    std::printf("splat command: %s\n", command.str().c_str());
    return 0;
}
