#include "LinkedCoverageGeoTiff.h"

namespace kestrova {

std::vector<std::uint8_t> LinkedCoverageGeoTiff::bytes(const HeatMapRaster& raster,
                                                       const HeatMapGeoTiff::ParallelItems& parallel) {
    return HeatMapGeoTiff::bytes(raster, parallel);
}

}  // namespace kestrova
