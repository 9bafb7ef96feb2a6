#pragma once

#include "heatmap/HeatMapRaster.h"
#include "heatmap/geotiff/HeatMapGeoTiff.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// The contents of the heat map's GeoTIFF (libtiff), apart from CoverageFiles so
// that a --raster run loads none of the drawing and GIS libraries. The command
// writes the file itself. bytes() throws std::runtime_error with the reason when
// the contents can't be made.
// Threads: bytes() may be called from several threads at once (a batch's
// stations); load() from any thread.
class CoverageGeoTiff {
public:
    virtual ~CoverageGeoTiff() = default;
    // Loads the libraries bytes() needs, so that the file is not kept waiting for
    // them; while a run computes. A failure is left for bytes() to report.
    virtual void load() noexcept {}
    // The strips compressed by `parallel` (empty: on the calling thread).
    virtual std::vector<std::uint8_t> bytes(const HeatMapRaster& raster,
                                            const HeatMapGeoTiff::ParallelItems& parallel) = 0;
};

}  // namespace kestrova
