#pragma once

// Elevation models spoilt as downloads and disks spoil them, for the tests of
// the terrain folders.
#include "support/GeoTiffWriting.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kestrova::testing {

// A 601 × 601 model of the 1° cell (lat, lon), 9 tiles, with heights that vary.
inline GeoTiffWriting::Raster variedModel(std::int64_t lat, std::int64_t lon) {
    GeoTiffWriting::Raster raster = GeoTiffWriting::cellAsTile(lat, lon, 601);
    for (std::size_t i = 0; i < raster.values.size(); ++i) raster.values[i] = 100.0 + static_cast<double>(i % 997);
    raster.driver = "COG";
    raster.blockSide = 256;
    return raster;
}

// The model of the cell with its header first, cut off after 60 % of its bytes:
// it opens, but its last tiles lie past the end of the file.
inline void writeCutShortModel(const std::filesystem::path& file, std::int64_t lat, std::int64_t lon) {
    GeoTiffWriting::write(file, variedModel(lat, lon));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) * 6 / 10);
}

// The model of the cell, compressed, with the second half of its bytes
// overwritten: it opens and its tiles lie within the file, but the last ones do
// not decompress.
inline void writeDamagedModel(const std::filesystem::path& file, std::int64_t lat, std::int64_t lon) {
    GeoTiffWriting::Raster raster = variedModel(lat, lon);
    raster.compression = "DEFLATE";
    GeoTiffWriting::write(file, raster);
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file));
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(size / 2);
    const std::vector<char> noise(static_cast<std::size_t>(size - size / 2), '\x5a');
    bytes.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

}  // namespace kestrova::testing
