#include "ModuleCoverageFiles.h"

namespace kestrova {

std::shared_ptr<CoverageFiles> ModuleCoverageFiles::files() {
    try {
        return files_.get();
    } catch (const ModuleLoadError& error) {
        throw std::runtime_error(std::string("the drawing and GIS module could not be loaded: ") + error.what());
    }
}

void ModuleCoverageFiles::writeReliefPicture(const ReliefScene& scene, const std::filesystem::path& file) {
    files()->writeReliefPicture(scene, file);
}

void ModuleCoverageFiles::writeGeoTiff(const HeatMapRaster& raster, const std::filesystem::path& file) {
    files()->writeGeoTiff(raster, file);
}

void ModuleCoverageFiles::writeKmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                   const std::string& stationLabel, const std::filesystem::path& file) {
    files()->writeKmz(raster, bands, stationLabel, file);
}

}  // namespace kestrova
