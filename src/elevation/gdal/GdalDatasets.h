#pragma once

#include "elevation/GeoPostGrid.h"
#include "gdal/GdalDataset.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace kestrova::GdalDatasets {

using Dataset = GdalDataset;

// Opens `file` read-only as a raster, or null when GDAL cannot. `siblings` (GDAL's
// list of the names beside the file) spares GDAL reading the folder again; null
// lets it read the folder.
Dataset openRaster(const std::filesystem::path& file, char** siblings = nullptr);

// The grid of posts at the pixel centres of a north-up geotransform `t` (GDAL's
// six numbers: t[2] and t[4] zero, t[1] > 0, t[5] < 0) over rows × columns pixels.
GeoPostGrid pixelCentreGrid(const double (&t)[6], int rows, int columns);

// The grid of posts in latitude and longitude (WGS 84) that GDAL suggests for
// `source` warped there, or none when its coordinate system does not transform.
std::optional<GeoPostGrid> suggestedGeographicGrid(void* source);

// A view of `source`'s first band warped onto exactly `grid`'s posts (WGS 84,
// bilinear, Float32, NaN where the source has no data or does not reach), or null
// when GDAL cannot make it. `source` must outlive the view.
Dataset warpedOnto(void* source, const GeoPostGrid& grid);

// A terrain file as read: the file, and the view of it on its posts (the file
// itself, or its warped view). Destroys the view before the file.
struct OpenTerrainFile {
    Dataset file;
    Dataset warped;  // null: the file is read directly
    void* posts() const { return warped ? warped.get() : file.get(); }
};

// Functions of one thread's GDAL calls: a dataset is used by one thread at a time.

}  // namespace kestrova::GdalDatasets
