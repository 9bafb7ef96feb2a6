#pragma once

#include "CoverageGeoTiff.h"

namespace kestrova {

// CoverageGeoTiff over HeatMapGeoTiff (libtiff), linked in.
// Threads: stateless, safe from any thread.
class LinkedCoverageGeoTiff final : public CoverageGeoTiff {
public:
    std::vector<std::uint8_t> bytes(const HeatMapRaster& raster,
                                    const HeatMapGeoTiff::ParallelItems& parallel) override;
};

}  // namespace kestrova
