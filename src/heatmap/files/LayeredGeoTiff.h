#pragma once

#include "heatmap/RasterLayers.h"

#include <cstdint>
#include <vector>

// Layered rasters as a GeoTIFF: one Float32 band per layer in order (with its
// description and unit), NaN as no data, EPSG:4326, each pixel the square of its
// post, the metadata as the dataset's items, deflate-compressed. Functions:
// safe from any thread.
namespace kestrova::LayeredGeoTiff {

// Throws std::runtime_error when there is no layer, a layer's size is not the
// grid's, or GDAL can't make the file.
std::vector<std::uint8_t> bytes(const RasterLayers& raster);

}  // namespace kestrova::LayeredGeoTiff
