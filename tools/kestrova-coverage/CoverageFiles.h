#pragma once

#include "ReliefScene.h"
#include "engine/CoverageBand.h"
#include "heatmap/HeatMapRaster.h"

#include <filesystem>
#include <span>
#include <string>

namespace kestrova {

// The command's files that need the drawing and GIS libraries (QtGui, GDAL):
// the --relief picture and the heat map's GeoTIFF and KMZ. Each writer throws
// std::runtime_error with the reason when its file can't be made.
// Threads: an implementation says; the command calls it from one thread.
class CoverageFiles {
public:
    virtual ~CoverageFiles() = default;
    virtual void writeReliefPicture(const ReliefScene& scene, const std::filesystem::path& file) = 0;
    virtual void writeGeoTiff(const HeatMapRaster& raster, const std::filesystem::path& file) = 0;
    // With the legend of `bands` and a placemark named `stationLabel`.
    virtual void writeKmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const std::string& stationLabel,
                           const std::filesystem::path& file) = 0;
};

}  // namespace kestrova
