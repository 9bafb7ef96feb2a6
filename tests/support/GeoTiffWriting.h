#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::testing::GeoTiffWriting {

// A one-band elevation raster to write: its size, GDAL's geotransform (origin
// and pixel size in the CRS's units, north-up with a negative last step), the
// EPSG code of its coordinate system (none: no CRS), heights row by row from
// the north, the no-data value, and how it is laid out. With a scale or an
// offset the band stores (height − offset) / scale and declares both, as a
// model kept in decimetres or above a datum does; the no-data value is stored
// as it is.
struct Raster {
    int columns = 0;
    int rows = 0;
    std::array<double, 6> transform{};
    std::optional<int> epsg = 4326;
    std::vector<double> values;
    std::optional<double> noData;
    bool int16 = false;           // Int16 samples (as HGT and DTED) instead of Float32
    std::string driver = "GTiff";  // "COG" puts the header before the data
    std::string compression = "NONE";
    int blockSide = 0;  // tiles of blockSide × blockSide (0: GDAL's strips)
    std::string unit;   // the band's unit name (empty: none)
    int bands = 1;      // further bands copy the first
    std::optional<double> scale;
    std::optional<double> offset;
};

// Writes `raster` to `file` with GDAL; throws std::runtime_error when GDAL cannot.
void write(const std::filesystem::path& file, const Raster& raster);

// A raster on EPSG:4326 whose posts (pixel centres) lie on the corners and
// inner lines of the 1° cell with south-west corner (swLatitude, swLongitude),
// `side` posts each way, as an SRTM tile of that side places its samples; values
// zero.
Raster cellAsTile(std::int64_t swLatitude, std::int64_t swLongitude, int side);

// The same with the samples of an SRTM tile's `.hgt` bytes (big-endian, northern
// row first), as Int16 with its void marker -32768 as the no-data value.
Raster fromTileBytes(std::int64_t swLatitude, std::int64_t swLongitude, const std::vector<std::uint8_t>& hgt);

}  // namespace kestrova::testing::GeoTiffWriting
