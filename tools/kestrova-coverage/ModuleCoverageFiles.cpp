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

std::vector<std::uint8_t> ModuleCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    return files_.get()->kmz(raster, bands, stationLabel);
}

}  // namespace kestrova
