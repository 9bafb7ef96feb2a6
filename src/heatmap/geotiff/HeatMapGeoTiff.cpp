#include "heatmap/geotiff/HeatMapGeoTiff.h"

#include "base/AtomicFile.h"
#include "heatmap/geotiff/FloatStripDeflate.h"
#include "heatmap/geotiff/TiffMemoryFile.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace kestrova::HeatMapGeoTiff {

namespace {

// GeoTIFF's tags and GDAL's, unknown to libtiff itself.
constexpr ttag_t modelPixelScaleTag = 33550;
constexpr ttag_t modelTiepointTag = 33922;
constexpr ttag_t geoKeyDirectoryTag = 34735;
constexpr ttag_t geoDoubleParamsTag = 34736;
constexpr ttag_t geoAsciiParamsTag = 34737;
constexpr ttag_t gdalMetadataTag = 42112;
constexpr ttag_t gdalNoDataTag = 42113;

// As libgeotiff and GDAL declare them, so that a process holding either
// (whose declarations then come first) passes the values the same way.
const std::array<TIFFFieldInfo, 7> extraFields{{
    {modelPixelScaleTag, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelPixelScaleTag")},
    {modelTiepointTag, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelTiepointTag")},
    {geoKeyDirectoryTag, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, const_cast<char*>("GeoKeyDirectoryTag")},
    {geoDoubleParamsTag, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("GeoDoubleParamsTag")},
    {geoAsciiParamsTag, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GeoASCIIParamsTag")},
    {gdalMetadataTag, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GDALMetadata")},
    {gdalNoDataTag, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GDALNoDataValue")},
}};

// WGS 84 as GDAL writes EPSG:4326: version 1.1.0, seven keys, each key's id,
// where its value lies (0: here; else the tag), count and value or index.
constexpr std::array<std::uint16_t, 32> geoKeyDirectory{
    1,    1,     0, 7,     //
    1024, 0,     1, 2,     // GTModelType: geographic
    1025, 0,     1, 1,     // GTRasterType: pixel is area
    2048, 0,     1, 4326,  // GeographicType: EPSG:4326
    2049, 34737, 7, 0,     // GeogCitation: "WGS 84|"
    2054, 0,     1, 9102,  // GeogAngularUnits: degree
    2057, 34736, 1, 1,     // GeogSemiMajorAxis: the second double
    2059, 34736, 1, 0,     // GeogInvFlattening: the first double
};
constexpr std::array<double, 2> geoDoubleParams{298.257223563, 6378137.0};
constexpr const char* geoAsciiParams = "WGS 84|";
constexpr const char* gdalMetadata =
    "<GDALMetadata>\n"
    "  <Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">dBm</Item>\n"
    "  <Item name=\"DESCRIPTION\" sample=\"0\" role=\"description\">predicted level</Item>\n"
    "</GDALMetadata>\n";
constexpr const char* gdalNoData = "nan";

// Rows a strip: about 32 KiB of levels, enough strips for the threads and long
// enough runs for deflate. (A grid is at most 4096 × 4096, 64 MiB: a classic TIFF.)
int rowsPerStrip(const HeatMapGrid& grid) {
    return std::clamp(32768 / (grid.columns * static_cast<int>(sizeof(float))), 1, grid.rows);
}

void setFields(TiffMemoryFile& file, const HeatMapGrid& grid, int stripRows) {
    TIFF* tiff = file.handle();
    const double s = grid.spacingDegrees;
    const std::array<double, 3> pixelScale{s, s, 0.0};
    const std::array<double, 6> tiepoint{0.0, 0.0, 0.0, grid.longitude(0) - 0.5 * s, grid.latitude(0) + 0.5 * s, 0.0};
    if (TIFFMergeFieldInfo(tiff, extraFields.data(), extraFields.size()) != 0
        || TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(grid.columns)) != 1
        || TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(grid.rows)) != 1
        || TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32) != 1 || TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) != 1
        || TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP) != 1
        || TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) != 1
        || TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) != 1
        || TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(stripRows)) != 1
        || TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) != 1
        || TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_FLOATINGPOINT) != 1
        || TIFFSetField(tiff, modelPixelScaleTag, static_cast<int>(pixelScale.size()), pixelScale.data()) != 1
        || TIFFSetField(tiff, modelTiepointTag, static_cast<int>(tiepoint.size()), tiepoint.data()) != 1
        || TIFFSetField(tiff, geoKeyDirectoryTag, static_cast<int>(geoKeyDirectory.size()), geoKeyDirectory.data())
               != 1
        || TIFFSetField(tiff, geoDoubleParamsTag, static_cast<int>(geoDoubleParams.size()), geoDoubleParams.data())
               != 1
        || TIFFSetField(tiff, geoAsciiParamsTag, geoAsciiParams) != 1
        || TIFFSetField(tiff, gdalMetadataTag, gdalMetadata) != 1
        || TIFFSetField(tiff, gdalNoDataTag, gdalNoData) != 1) {
        file.fail("libtiff could not describe the GeoTIFF");
    }
}

}  // namespace

std::vector<std::uint8_t> bytes(const HeatMapRaster& raster, const ParallelItems& parallel) {
    const HeatMapGrid& grid = raster.grid;
    if (grid.rows <= 0 || grid.columns <= 0 || raster.levelsDbm.size() != grid.pixelCount()) {
        throw std::runtime_error("the heat map holds no pixels");
    }
    const int stripRows = rowsPerStrip(grid);
    const int stripCount = (grid.rows + stripRows - 1) / stripRows;
    const auto width = static_cast<std::size_t>(grid.columns);
    const std::span<const float> levels(raster.levelsDbm);
    // libtiff writes one strip at a time, so the strips are compressed first, apart.
    std::vector<std::vector<std::uint8_t>> strips(static_cast<std::size_t>(stripCount));
    const auto compress = [&](int strip) {
        const auto first = static_cast<std::size_t>(strip) * static_cast<std::size_t>(stripRows) * width;
        const std::size_t count = std::min(levels.size() - first, static_cast<std::size_t>(stripRows) * width);
        strips[static_cast<std::size_t>(strip)] = FloatStripDeflate::compressed(levels.subspan(first, count), grid.columns);
    };
    if (parallel) {
        parallel(stripCount, compress);
    } else {
        for (int strip = 0; strip < stripCount; ++strip) compress(strip);
    }

    TiffMemoryFile file;
    setFields(file, grid, stripRows);
    for (int strip = 0; strip < stripCount; ++strip) {
        std::vector<std::uint8_t>& data = strips[static_cast<std::size_t>(strip)];
        if (TIFFWriteRawStrip(file.handle(), static_cast<std::uint32_t>(strip), data.data(),
                              static_cast<tmsize_t>(data.size()))
            != static_cast<tmsize_t>(data.size())) {
            file.fail("libtiff could not write the GeoTIFF");
        }
        data = {};
    }
    return file.finish();
}

void write(const HeatMapRaster& raster, const std::filesystem::path& file) {
    writeFileAtomically(file, bytes(raster));
}

}  // namespace kestrova::HeatMapGeoTiff
