#pragma once

#include "ReliefScene.h"
#include "engine/CoverageBand.h"
#include "heatmap/BestServer.h"
#include "heatmap/HeatMapRaster.h"
#include "heatmap/RasterLayers.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// The contents of the command's files that need the drawing and GIS libraries
// (QtGui, GDAL): the --relief picture and the heat map's KMZ (its GeoTIFF is
// CoverageGeoTiff's). The
// command writes them to their files itself. Each maker throws
// std::runtime_error with the reason when its contents can't be made.
// Threads: the makers may be called from several threads at once (a batch's
// stations); prepareText() on the program's main thread before any of them.
class CoverageFiles {
public:
    virtual ~CoverageFiles() = default;
    // Readies what the KMZ's legend needs to draw text (Qt's font database), on
    // the calling thread, which should be the program's main thread before other
    // threads start; a KMZ asked for without it readies it on its own thread.
    virtual void prepareText() = 0;
    // Loads the libraries the makers need, so that the first file is not kept
    // waiting for them; from any thread, while a run computes. A failure is left
    // for the first maker to report.
    virtual void load() noexcept {}
    virtual std::vector<std::uint8_t> reliefPng(const ReliefScene& scene) = 0;
    // A GeoTIFF of several bands over one grid (LayeredGeoTiff, GDAL): the heat
    // map's three directions, the network's best server.
    virtual std::vector<std::uint8_t> layeredGeoTiff(const RasterLayers& raster) = 0;
    // With the legend of `bands` and a placemark named `stationLabel`.
    virtual std::vector<std::uint8_t> kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                          const std::string& stationLabel) = 0;
    // The network's best-server map (NetworkKmz), with a legend of `stations` in their colours.
    virtual std::vector<std::uint8_t> networkKmz(const BestServerMap& map, std::span<const NetworkMapStation> stations,
                                                 std::span<const CoverageBand> bands) = 0;
};

}  // namespace kestrova
