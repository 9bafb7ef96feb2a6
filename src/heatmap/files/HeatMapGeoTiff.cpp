#include "heatmap/files/HeatMapGeoTiff.h"

#include "base/AtomicFile.h"
#include "gdal/GdalDataset.h"
#include "heatmap/files/GdalMemoryFile.h"

#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <array>
#include <limits>
#include <memory>

namespace kestrova::HeatMapGeoTiff {

namespace {

using Dataset = GdalDataset;

}  // namespace

std::vector<std::uint8_t> bytes(const HeatMapRaster& raster) {
    const HeatMapGrid& grid = raster.grid;
    if (grid.rows <= 0 || grid.columns <= 0 || raster.levelsDbm.size() != grid.pixelCount()) {
        throw std::runtime_error("the heat map holds no pixels");
    }
    GdalMemoryFile file(".tif");
    {
        char** options = nullptr;
        options = CSLSetNameValue(options, "COMPRESS", "DEFLATE");
        options = CSLSetNameValue(options, "PREDICTOR", "3");  // floating point
        // Each strip is compressed on its own, so the bytes are the same on any thread count.
        options = CSLSetNameValue(options, "NUM_THREADS", "ALL_CPUS");
        const Dataset dataset(GDALCreate(GDALGetDriverByName("GTiff"), file.path().c_str(), grid.columns, grid.rows,
                                         1, GDT_Float32, options));
        CSLDestroy(options);
        if (!dataset) GdalMemoryFile::fail("GDAL could not create the GeoTIFF");
        const double s = grid.spacingDegrees;
        std::array<double, 6> transform{grid.longitude(0) - 0.5 * s, s, 0.0, grid.latitude(0) + 0.5 * s, 0.0, -s};
        GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
        if (GDALSetGeoTransform(dataset.get(), transform.data()) != CE_None
            || GDALSetProjection(dataset.get(), SRS_WKT_WGS84_LAT_LONG) != CE_None
            || GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN()) != CE_None
            || GDALSetRasterUnitType(band, "dBm") != CE_None
            || GDALRasterIO(band, GF_Write, 0, 0, grid.columns, grid.rows, const_cast<float*>(raster.levelsDbm.data()),
                            grid.columns, grid.rows, GDT_Float32, 0, 0)
                   != CE_None) {
            GdalMemoryFile::fail("GDAL could not write the GeoTIFF");
        }
        GDALSetDescription(band, "predicted level");
    }
    return file.bytes();
}

void write(const HeatMapRaster& raster, const std::filesystem::path& file) {
    writeFileAtomically(file, bytes(raster));
}

}  // namespace kestrova::HeatMapGeoTiff
