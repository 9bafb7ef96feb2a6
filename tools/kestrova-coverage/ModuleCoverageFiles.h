#pragma once

#include "CoverageFiles.h"
#include "base/ModuleObject.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

// CoverageFiles from the files module, loaded when the first file is written
// (entry point `entryPoint`, of type `kestrova::CoverageFiles* ()`). When no
// candidate loads, the writer throws std::runtime_error saying so.
// Threads: as the module's writer (one thread).
class ModuleCoverageFiles final : public CoverageFiles {
public:
    ModuleCoverageFiles(std::vector<std::filesystem::path> candidates, std::string entryPoint)
        : files_(std::move(candidates), std::move(entryPoint)) {}

    void writeReliefPicture(const ReliefScene& scene, const std::filesystem::path& file) override;
    void writeGeoTiff(const HeatMapRaster& raster, const std::filesystem::path& file) override;
    void writeKmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const std::string& stationLabel,
                  const std::filesystem::path& file) override;

private:
    // The module's writer; throws std::runtime_error when the module can't be loaded.
    std::shared_ptr<CoverageFiles> files();

    ModuleObject<CoverageFiles> files_;
};

}  // namespace kestrova
