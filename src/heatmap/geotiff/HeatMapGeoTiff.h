#pragma once

#include "heatmap/HeatMapRaster.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// The heat map as a GeoTIFF, written with libtiff: one Float32 band of levels
// in dBm, NaN as its no-data value, EPSG:4326, each pixel the square of its
// post (the tie point half a spacing north-west of the first post), in strips
// deflated with the floating-point predictor. The GeoTIFF keys and GDAL's own
// tags (no-data, the band's unit "dBm" and description "predicted level") are
// those GDAL writes for the same band, so GDAL and QGIS read what they read of
// GDAL's file. Functions: safe from any thread.
namespace kestrova::HeatMapGeoTiff {

// Runs `work(item)` once for every item in [0, itemCount), on any threads, and
// returns once all have ended, throwing what one of them threw.
using ParallelItems = std::function<void(int itemCount, const std::function<void(int item)>& work)>;

// The file's bytes, its strips compressed by `parallel` (each strip alone, so
// the bytes are the same on any number of threads), or on the calling thread
// when it is empty. Throws std::runtime_error when the heat map holds no
// pixels or libtiff can't make the file.
std::vector<std::uint8_t> bytes(const HeatMapRaster& raster, const ParallelItems& parallel = {});

// Writes bytes(raster) to `file` atomically; throws std::runtime_error with the
// reason when it can't.
void write(const HeatMapRaster& raster, const std::filesystem::path& file);

}  // namespace kestrova::HeatMapGeoTiff
