#include "heatmap/files/LayeredGeoTiff.h"

#include "gdal/GdalDataset.h"
#include "heatmap/files/GdalMemoryFile.h"

#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace kestrova::LayeredGeoTiff {

std::vector<std::uint8_t> bytes(const RasterLayers& raster) {
    const HeatMapGrid& grid = raster.grid;
    if (grid.rows <= 0 || grid.columns <= 0 || raster.layers.empty()) {
        throw std::runtime_error("the raster holds no pixels");
    }
    for (const RasterLayer& layer : raster.layers) {
        if (layer.values.size() != grid.pixelCount()) throw std::runtime_error("a layer is not the size of its grid");
    }
    GdalMemoryFile file(".tif");
    {
        char** options = nullptr;
        options = CSLSetNameValue(options, "COMPRESS", "DEFLATE");
        options = CSLSetNameValue(options, "PREDICTOR", "3");  // floating point
        options = CSLSetNameValue(options, "NUM_THREADS", "ALL_CPUS");
        // Band after band, so that a reader takes one layer without the others.
        options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
        const GdalDataset dataset(GDALCreate(GDALGetDriverByName("GTiff"), file.path().c_str(), grid.columns,
                                             grid.rows, static_cast<int>(raster.layers.size()), GDT_Float32,
                                             options));
        CSLDestroy(options);
        if (!dataset) GdalMemoryFile::fail("GDAL could not create the GeoTIFF");
        const double s = grid.spacingDegrees;
        std::array<double, 6> transform{grid.longitude(0) - 0.5 * s, s, 0.0, grid.latitude(0) + 0.5 * s, 0.0, -s};
        if (GDALSetGeoTransform(dataset.get(), transform.data()) != CE_None
            || GDALSetProjection(dataset.get(), SRS_WKT_WGS84_LAT_LONG) != CE_None) {
            GdalMemoryFile::fail("GDAL could not write the GeoTIFF");
        }
        for (const auto& [name, value] : raster.metadata) {
            GDALSetMetadataItem(dataset.get(), name.c_str(), value.c_str(), nullptr);
        }
        for (std::size_t i = 0; i < raster.layers.size(); ++i) {
            const RasterLayer& layer = raster.layers[i];
            GDALRasterBandH band = GDALGetRasterBand(dataset.get(), static_cast<int>(i) + 1);
            if (GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN()) != CE_None
                || GDALSetRasterUnitType(band, layer.unit.c_str()) != CE_None
                || GDALRasterIO(band, GF_Write, 0, 0, grid.columns, grid.rows, const_cast<float*>(layer.values.data()),
                                grid.columns, grid.rows, GDT_Float32, 0, 0)
                       != CE_None) {
                GdalMemoryFile::fail("GDAL could not write the GeoTIFF");
            }
            GDALSetDescription(band, layer.description.c_str());
        }
    }
    return file.bytes();
}

}  // namespace kestrova::LayeredGeoTiff
