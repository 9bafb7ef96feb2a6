#include "elevation/gdal/TerrainFile.h"

#include "base/AsciiText.h"

#include "elevation/gdal/GdalDatasets.h"
#include "elevation/gdal/QuietGdal.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

namespace kestrova {

namespace {

// Extensions of the formats elevation models come in: a file so named that does
// not open is worth a warning.
bool hasElevationExtension(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 16> extensions{".tif", ".tiff", ".hgt", ".dt0", ".dt1", ".dt2",
                                                                 ".asc", ".img",  ".vrt", ".bil", ".flt", ".dem",
                                                                 ".grd", ".nc",   ".adf", ".jp2"};
    const std::string extension = lowerAscii(file.extension().string());
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

SkippedFile skipped(std::string reason) { return {std::move(reason), true}; }

SkippedFile notOpened(const std::filesystem::path& file, char** siblings) {
    const std::string message = QuietGdal::lastMessage();
    const bool raster = hasElevationExtension(file) ||
                        GDALIdentifyDriverEx(file.c_str(), GDAL_OF_RASTER, nullptr, siblings) != nullptr;
    return {"GDAL cannot read it" + (message.empty() ? std::string() : " (" + message + ")"), raster};
}

// True when a GeoTIFF's blocks reach past the end of the file (a download cut short).
bool isTruncatedGeoTiff(GDALDatasetH dataset, GDALRasterBandH band, const std::filesystem::path& file) {
    if (std::string_view(GDALGetDriverShortName(GDALGetDatasetDriver(dataset))) != "GTiff") return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return false;
    int blockColumns = 0;
    int blockRows = 0;
    GDALGetBlockSize(band, &blockColumns, &blockRows);
    if (blockColumns < 1 || blockRows < 1) return false;
    const std::int64_t across = (GDALGetRasterXSize(dataset) + blockColumns - 1) / blockColumns;
    const std::int64_t down = (GDALGetRasterYSize(dataset) + blockRows - 1) / blockRows;
    for (std::int64_t y = 0; y < down; ++y) {
        for (std::int64_t x = 0; x < across; ++x) {
            const std::string suffix = std::to_string(x) + "_" + std::to_string(y);
            const char* offset = GDALGetMetadataItem(band, ("BLOCK_OFFSET_" + suffix).c_str(), "TIFF");
            const char* bytes = GDALGetMetadataItem(band, ("BLOCK_SIZE_" + suffix).c_str(), "TIFF");
            if (offset == nullptr || bytes == nullptr) continue;
            if (std::strtoull(offset, nullptr, 10) + std::strtoull(bytes, nullptr, 10) > size) return true;
        }
    }
    return false;
}

// The grid of a file in WGS 84 latitude and longitude, north up, read as it is.
std::optional<GeoPostGrid> directGrid(GDALDatasetH dataset, OGRSpatialReferenceH reference) {
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    const bool sameGeographic = OSRImportFromEPSG(wgs84, 4326) == OGRERR_NONE && OSRIsGeographic(reference) &&
                                OSRIsSameGeogCS(reference, wgs84);
    OSRDestroySpatialReference(wgs84);
    double t[6] = {};
    if (!sameGeographic || GDALGetGeoTransform(dataset, t) != CE_None) return std::nullopt;
    if (t[2] != 0.0 || t[4] != 0.0 || !(t[1] > 0.0) || !(t[5] < 0.0) || !std::isfinite(t[0]) || !std::isfinite(t[3])) {
        return std::nullopt;
    }
    return GdalDatasets::pixelCentreGrid(t, GDALGetRasterYSize(dataset), GDALGetRasterXSize(dataset));
}

}  // namespace

std::int64_t valuesToMeters(const TerrainFile& file, std::span<float> values) {
    // GDAL limits values beyond Float32's range to it, and so does the marker here.
    constexpr double largest = std::numeric_limits<float>::max();
    const bool hasNoData = !file.warped && file.noData.has_value();
    const float noData = hasNoData ? static_cast<float>(std::clamp(*file.noData, -largest, largest)) : 0.0f;
    std::int64_t outside = 0;
    for (float& value : values) {
        if ((hasNoData && value == noData) || !std::isfinite(value)) {
            value = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        const double meters = value * file.metersPerValue + file.offsetMeters;
        if (meters >= lowestGroundMeters && meters <= highestGroundMeters) {
            value = static_cast<float>(meters);
        } else {
            value = std::numeric_limits<float>::quiet_NaN();
            ++outside;
        }
    }
    return outside;
}

std::optional<double> metersPerUnit(const std::string& unitName) {
    const std::string unit = lowerAscii(unitName);
    if (unit.empty() || unit == "m" || unit == "metre" || unit == "meter" || unit == "metres" || unit == "meters") {
        return 1.0;
    }
    if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "international foot") return 0.3048;
    if (unit == "us survey foot" || unit == "us-ft" || unit == "ftus") return 1200.0 / 3937.0;
    if (unit == "cm") return 0.01;
    if (unit == "km") return 1000.0;
    return std::nullopt;
}

std::variant<TerrainFile, SkippedFile> inspectTerrainFile(const std::filesystem::path& file, char** siblings) {
    const QuietGdal quiet;
    const GdalDatasets::Dataset dataset = GdalDatasets::openRaster(file, siblings);
    if (!dataset) return notOpened(file, siblings);
    GDALDatasetH d = dataset.get();
    const int bands = GDALGetRasterCount(d);
    if (bands != 1) return skipped("it has " + std::to_string(bands) + " bands; an elevation model has one");
    GDALRasterBandH band = GDALGetRasterBand(d, 1);
    if (GDALGetRasterColorTable(band) != nullptr) return skipped("it is a picture with a colour table");
    if (GDALDataTypeIsComplex(GDALGetRasterDataType(band))) return skipped("its values are complex numbers");
    const std::optional<double> unit = metersPerUnit(GDALGetRasterUnitType(band));
    if (!unit) return skipped(std::string("its values are in ") + GDALGetRasterUnitType(band) + ", not a length");
    double transform[6] = {};
    if (GDALGetGeoTransform(d, transform) != CE_None) return skipped("it has no georeferencing");
    OGRSpatialReferenceH reference = GDALGetSpatialRef(d);
    if (reference == nullptr) return skipped("it has no coordinate reference system");
    if (isTruncatedGeoTiff(d, band, file)) return skipped("it is cut short (its data reach past the end of the file)");

    TerrainFile terrain;
    terrain.path = file;
    if (const std::optional<GeoPostGrid> grid = directGrid(d, reference)) {
        terrain.grid = *grid;
        int hasNoData = 0;
        const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
        if (hasNoData) terrain.noData = noData;
    } else if (const std::optional<GeoPostGrid> warped = GdalDatasets::suggestedGeographicGrid(d)) {
        terrain.grid = *warped;
        terrain.warped = true;
    } else {
        return skipped("its coordinate system does not transform to latitude and longitude");
    }
    int hasScale = 0;
    int hasOffset = 0;
    const double scale = GDALGetRasterScale(band, &hasScale);
    const double offset = GDALGetRasterOffset(band, &hasOffset);
    terrain.metersPerValue = (hasScale ? scale : 1.0) * *unit;
    terrain.offsetMeters = (hasOffset ? offset : 0.0) * *unit;
    return terrain;
}

}  // namespace kestrova
