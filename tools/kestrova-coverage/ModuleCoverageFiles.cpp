#include "ModuleCoverageFiles.h"

namespace kestrova {

void ModuleCoverageFiles::prepareText() { files_.get()->prepareText(); }

void ModuleCoverageFiles::load() noexcept {
    try {
        files_.get();
    } catch (const std::exception&) {
        // The maker that needs the module says it can't be loaded.
    }
}

std::vector<std::uint8_t> ModuleCoverageFiles::reliefPng(const ReliefScene& scene) {
    return files_.get()->reliefPng(scene);
}

std::vector<std::uint8_t> ModuleCoverageFiles::layeredGeoTiff(const RasterLayers& raster) {
    return files_.get()->layeredGeoTiff(raster);
}

std::vector<std::uint8_t> ModuleCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    return files_.get()->kmz(raster, bands, stationLabel);
}

std::vector<std::uint8_t> ModuleCoverageFiles::networkKmz(const BestServerMap& map,
                                                          std::span<const NetworkMapStation> stations,
                                                          std::span<const CoverageBand> bands) {
    return files_.get()->networkKmz(map, stations, bands);
}

}  // namespace kestrova
