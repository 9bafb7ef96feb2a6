#include "ModuleCoverageGeoTiff.h"

namespace kestrova {

void ModuleCoverageGeoTiff::load() noexcept {
    try {
        geoTiff_.get();
    } catch (const std::exception&) {
        // bytes() says the module can't be loaded.
    }
}

std::vector<std::uint8_t> ModuleCoverageGeoTiff::bytes(const HeatMapRaster& raster,
                                                       const HeatMapGeoTiff::ParallelItems& parallel) {
    return geoTiff_.get()->bytes(raster, parallel);
}

}  // namespace kestrova
