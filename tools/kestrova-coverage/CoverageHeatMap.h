#pragma once

#include "CoverageFiles.h"
#include "CoverageGeoTiff.h"
#include "base/AtomicFile.h"
#include "cb/CBSetup.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapRaster.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stop_token>

namespace kestrova {
class WorkerPool;
}

namespace kestrova::CoverageHeatMap {

// Of the terrain, when the command can't tell: three-arc-second posts.
inline constexpr double fallbackPostSpacingArcSeconds = kestrova::fallbackPostSpacingArcSeconds;

// The command's heat map of the station with the CB model, on posts
// `postSpacingArcSeconds` apart, heights through `terrain`, fractions to
// `progress`, on `workerCount` threads, the helpers from `helpers`. Throws as
// HeatMapCalculator::compute does, CoverageCancelled once `stop` is requested
// among them. Runs on the calling thread and the helpers.
HeatMapResult compute(const CBSetup& setup, const SiteParameters& site, double postSpacingArcSeconds,
                      ElevationProviding& terrain, const std::function<void(double)>& progress, int workerCount,
                      std::shared_ptr<WorkerPool> helpers, std::stop_token stop = {});

// What makes the heat map's files. Plain value; the makers are not owned.
struct FileMakers {
    CoverageGeoTiff* geoTiff = nullptr;
    CoverageFiles* files = nullptr;  // the KMZ, and the GeoTIFF of all three directions
    // Compresses the GeoTIFF's strips; empty: on the calling thread.
    HeatMapGeoTiff::ParallelItems parallel;
};

// The heat map's three directions as the bands of one GeoTIFF: heard, hears,
// two-way, in that order, levels in dBm. Pure: thread-safe.
RasterLayers directionLayers(const HeatMapResult& heatMap);

// Writes the GeoTIFF and the KMZ that are asked for, made by `makers`, each
// atomically with `durability`: the heat map's `direction`, or for the GeoTIFF
// all three as bands when `allDirections` (made by `makers.files`). A failure
// (a maker missing among them) is reported on `err` as one line ("Couldn't
// write FILE: reason") and gives false.
bool writeFiles(const HeatMapResult& heatMap, SignalDirection direction, bool allDirections,
                const std::optional<std::filesystem::path>& geoTiff, const std::optional<std::filesystem::path>& kmz,
                const char* stationLabel, const FileMakers& makers, std::ostream& err,
                FileDurability durability = FileDurability::synced);

}  // namespace kestrova::CoverageHeatMap
