#pragma once

#include "CoverageFiles.h"
#include "base/ModuleObject.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// CoverageFiles from the files module, loaded by the first call (entry point
// `entryPoint`, of type `kestrova::CoverageFiles* ()`). When no candidate loads,
// the call throws std::runtime_error saying so (the next call tries again).
// Threads: as the module's CoverageFiles; the loading is ModuleObject's, safe
// from any thread.
class ModuleCoverageFiles final : public CoverageFiles {
public:
    ModuleCoverageFiles(std::vector<std::filesystem::path> candidates, std::string entryPoint)
        : files_(std::move(candidates), std::move(entryPoint), "drawing and GIS") {}

    void prepareText() override;
    void load() noexcept override;
    std::vector<std::uint8_t> reliefPng(const ReliefScene& scene) override;
    std::vector<std::uint8_t> layeredGeoTiff(const RasterLayers& raster) override;
    std::vector<std::uint8_t> kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                  const std::string& stationLabel) override;
    std::vector<std::uint8_t> networkKmz(const BestServerMap& map, std::span<const NetworkMapStation> stations,
                                         std::span<const CoverageBand> bands) override;

private:
    ModuleObject<CoverageFiles, std::runtime_error> files_;
};

}  // namespace kestrova
