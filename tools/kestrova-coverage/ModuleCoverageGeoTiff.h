#pragma once

#include "CoverageGeoTiff.h"
#include "base/ModuleObject.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// CoverageGeoTiff from the GeoTIFF module, loaded by the first call (entry point
// `entryPoint`, of type `kestrova::CoverageGeoTiff* ()`). When no candidate
// loads, bytes() throws std::runtime_error saying so (the next call tries again).
// Threads: as the module's CoverageGeoTiff; the loading is ModuleObject's, safe
// from any thread.
class ModuleCoverageGeoTiff final : public CoverageGeoTiff {
public:
    ModuleCoverageGeoTiff(std::vector<std::filesystem::path> candidates, std::string entryPoint)
        : geoTiff_(std::move(candidates), std::move(entryPoint), "GeoTIFF") {}

    void load() noexcept override;
    std::vector<std::uint8_t> bytes(const HeatMapRaster& raster,
                                    const HeatMapGeoTiff::ParallelItems& parallel) override;

private:
    ModuleObject<CoverageGeoTiff, std::runtime_error> geoTiff_;
};

}  // namespace kestrova
