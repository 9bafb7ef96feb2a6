#include "CoverageHeatMap.h"

#include "cb/CBBands.h"
#include "heatmap/HeatMapCalculator.h"

#include <exception>
#include <ostream>
#include <stdexcept>

namespace kestrova::CoverageHeatMap {

namespace {

bool reportFailure(const std::filesystem::path& file, const std::function<void()>& write, std::ostream& err) {
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << file.string() << ": " << error.what() << "\n";
        return false;
    }
}

}  // namespace

HeatMapResult compute(const CBSetup& setup, const SiteParameters& site, double postSpacingArcSeconds,
                      ElevationProviding& terrain, const std::function<void(double)>& progress, int workerCount,
                      std::shared_ptr<WorkerPool> helpers, std::stop_token stop) {
    const HeatMapCalculator calculator(workerCount, std::move(helpers));
    return calculator.compute(setup, site, heatMapInputs(setup, site, postSpacingArcSeconds), terrain, progress,
                              std::move(stop));
}

RasterLayers directionLayers(const HeatMapResult& heatMap) {
    RasterLayers layers{heatMap.raster.grid, {}, {}};
    for (const SignalDirection direction : allCases<SignalDirection>()) {
        layers.layers.push_back(RasterLayer{"predicted level, " + std::string(rawValue(direction)), "dBm",
                                            heatMap.layer(direction).levelsDbm});
    }
    layers.metadata.emplace_back("KESTROVA_BANDS", "heard, hears, two-way");
    return layers;
}

bool writeFiles(const HeatMapResult& heatMap, SignalDirection direction, bool allDirections,
                const std::optional<std::filesystem::path>& geoTiff, const std::optional<std::filesystem::path>& kmz,
                const char* stationLabel, const FileMakers& makers, std::ostream& err, FileDurability durability) {
    const HeatMapRaster& raster = heatMap.layer(direction);
    const auto needed = [](auto* maker) -> auto& {
        if (maker == nullptr) throw std::runtime_error("this build writes no heat map files");
        return *maker;
    };
    if (geoTiff && !reportFailure(
                       *geoTiff,
                       [&] {
                           writeFileAtomically(*geoTiff,
                                               allDirections
                                                   ? needed(makers.files).layeredGeoTiff(directionLayers(heatMap))
                                                   : needed(makers.geoTiff).bytes(raster, makers.parallel),
                                               durability);
                       },
                       err)) {
        return false;
    }
    if (!kmz) return true;
    return reportFailure(
        *kmz,
        [&] {
            writeFileAtomically(*kmz, needed(makers.files).kmz(raster, CBBands::all(), stationLabel), durability);
        },
        err);
}

}  // namespace kestrova::CoverageHeatMap
