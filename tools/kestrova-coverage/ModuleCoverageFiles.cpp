#include "ModuleCoverageFiles.h"

#include <stdexcept>

namespace kestrova {

std::shared_ptr<CoverageFiles> ModuleCoverageFiles::files() {
    try {
        return files_.get();
    } catch (const ModuleLoadError& error) {
        throw std::runtime_error(std::string("the drawing and GIS module could not be loaded: ") + error.what());
    }
}

void ModuleCoverageFiles::prepareText() { files()->prepareText(); }

std::vector<std::uint8_t> ModuleCoverageFiles::reliefPng(const ReliefScene& scene) {
    return files()->reliefPng(scene);
}

std::vector<std::uint8_t> ModuleCoverageFiles::geoTiff(const HeatMapRaster& raster) {
    return files()->geoTiff(raster);
}

std::vector<std::uint8_t> ModuleCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    return files()->kmz(raster, bands, stationLabel);
}

}  // namespace kestrova
