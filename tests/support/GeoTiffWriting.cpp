#include "support/GeoTiffWriting.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <memory>
#include <stdexcept>

namespace kestrova::testing::GeoTiffWriting {

namespace {

struct Closer {
    void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, Closer>;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + CPLGetLastErrorMsg());
}

std::string wktOf(int epsg) {
    OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
    char* wkt = nullptr;
    if (OSRImportFromEPSG(reference, epsg) != OGRERR_NONE || OSRExportToWkt(reference, &wkt) != OGRERR_NONE) {
        OSRDestroySpatialReference(reference);
        fail("no EPSG:" + std::to_string(epsg));
    }
    std::string text(wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(reference);
    return text;
}

}  // namespace

void write(const std::filesystem::path& file, const Raster& raster) {
    GDALAllRegister();
    const GDALDataType type = raster.int16 ? GDT_Int16 : GDT_Float32;
    // Written in memory first: the COG driver only copies an existing dataset.
    const Dataset memory(GDALCreate(GDALGetDriverByName("MEM"), "", raster.columns, raster.rows, raster.bands, type,
                                    nullptr));
    if (!memory) fail("GDAL could not create the raster");
    std::array<double, 6> transform = raster.transform;
    GDALSetGeoTransform(memory.get(), transform.data());
    if (raster.epsg) GDALSetProjection(memory.get(), wktOf(*raster.epsg).c_str());
    std::vector<double> values = raster.values;
    values.resize(static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows), 0.0);
    const double scale = raster.scale.value_or(1.0);
    const double offset = raster.offset.value_or(0.0);
    for (double& value : values) {
        if (!raster.noData || value != *raster.noData) value = (value - offset) / scale;
    }
    for (int b = 1; b <= raster.bands; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(memory.get(), b);
        if (raster.noData) GDALSetRasterNoDataValue(band, *raster.noData);
        if (!raster.unit.empty()) GDALSetRasterUnitType(band, raster.unit.c_str());
        if (raster.scale) GDALSetRasterScale(band, *raster.scale);
        if (raster.offset) GDALSetRasterOffset(band, *raster.offset);
        if (GDALRasterIO(band, GF_Write, 0, 0, raster.columns, raster.rows, values.data(), raster.columns,
                         raster.rows, GDT_Float64, 0, 0) != CE_None) {
            fail("GDAL could not write the values");
        }
    }
    char** options = nullptr;
    options = CSLSetNameValue(options, "COMPRESS", raster.compression.c_str());
    if (raster.blockSide > 0) {
        const std::string side = std::to_string(raster.blockSide);
        if (raster.driver == "COG") {
            options = CSLSetNameValue(options, "BLOCKSIZE", side.c_str());
        } else {
            options = CSLSetNameValue(options, "TILED", "YES");
            options = CSLSetNameValue(options, "BLOCKXSIZE", side.c_str());
            options = CSLSetNameValue(options, "BLOCKYSIZE", side.c_str());
        }
    }
    if (raster.driver == "COG") options = CSLSetNameValue(options, "OVERVIEWS", "NONE");
    const Dataset written(GDALCreateCopy(GDALGetDriverByName(raster.driver.c_str()), file.c_str(), memory.get(),
                                         FALSE, options, nullptr, nullptr));
    CSLDestroy(options);
    if (!written) fail("GDAL could not write " + file.string());
}

Raster cellAsTile(std::int64_t swLatitude, std::int64_t swLongitude, int side) {
    const double step = 1.0 / (side - 1);
    Raster raster;
    raster.columns = side;
    raster.rows = side;
    raster.transform = {static_cast<double>(swLongitude) - step / 2, step, 0.0,
                        static_cast<double>(swLatitude) + 1.0 + step / 2, 0.0, -step};
    raster.values.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0.0);
    return raster;
}

Raster fromTileBytes(std::int64_t swLatitude, std::int64_t swLongitude, const std::vector<std::uint8_t>& hgt) {
    const auto side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(hgt.size() / 2))));
    Raster raster = cellAsTile(swLatitude, swLongitude, side);
    for (std::size_t i = 0; i < raster.values.size(); ++i) {
        raster.values[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(hgt[2 * i] << 8 | hgt[2 * i + 1]));
    }
    raster.int16 = true;
    raster.noData = -32768.0;
    return raster;
}

}  // namespace kestrova::testing::GeoTiffWriting
