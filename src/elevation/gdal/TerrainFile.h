#pragma once

#include "elevation/GeoPostGrid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace kestrova {

// A file of a terrain folder that GDAL reads as an elevation model: where its
// posts lie in latitude and longitude, whether they come through GDAL's warper
// (any coordinate system but WGS 84 latitude and longitude, or a rotated grid),
// and how its values become metres. A plain value.
struct TerrainFile {
    std::filesystem::path path;
    GeoPostGrid grid;
    bool warped = false;
    // Metres = value × metersPerValue + offsetMeters (the band's scale, offset and unit).
    double metersPerValue = 1.0;
    double offsetMeters = 0.0;
    // The value that marks a hole in a file read directly (a warped view marks its holes NaN).
    std::optional<double> noData;
};

// A file that is not used, and why, in a few words; `worthTelling` is false for
// files that are plainly no elevation model (documents, side files, pictures).
struct SkippedFile {
    std::string reason;
    bool worthTelling = true;
};

// What GDAL makes of `file`: an elevation model (one band of real numbers, a
// coordinate system GDAL can transform to latitude and longitude, values in a
// length unit), or why it is skipped (it does not open, its GeoTIFF blocks reach
// past the end of the file, it has no georeferencing or coordinate system, more
// than one band, a colour table, values in another unit). `siblings` as for
// GdalDatasets::openRaster. Reads the file's header only. Safe from any thread.
std::variant<TerrainFile, SkippedFile> inspectTerrainFile(const std::filesystem::path& file,
                                                         char** siblings = nullptr);

// The heights ground can have, in metres, with room to spare: the Dead Sea's
// shore lies at −430 m, Everest at 8,849 m. A file's height outside them is a
// no-data value the file does not declare (GDAL's Float32 −3.4e38, −9999 in a
// file without its side file) or damage, and is read as a hole.
inline constexpr double lowestGroundMeters = -500.0;
inline constexpr double highestGroundMeters = 9000.0;

// Turns `values`, read from `file`, into metres in place (× metersPerValue +
// offsetMeters); its holes (the no-data value of a file read directly, a value
// that is not a number) and heights outside lowestGroundMeters …
// highestGroundMeters become NaN. Returns how many of the latter there were. Pure.
std::int64_t valuesToMeters(const TerrainFile& file, std::span<float> values);

// Metres per unit of a band's unit name ("m", "ft", "US survey foot", ...; empty
// counts as metres), or none for a name that is no length. Pure.
std::optional<double> metersPerUnit(const std::string& unitName);

}  // namespace kestrova
