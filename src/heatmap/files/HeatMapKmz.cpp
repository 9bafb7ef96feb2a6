#include "heatmap/files/HeatMapKmz.h"

#include "base/AtomicFile.h"
#include "base/TextFormat.h"
#include "base/XmlText.h"
#include "heatmap/HeatMapColors.h"
#include "gdal/GdalDataset.h"
#include "heatmap/files/GdalMemoryFile.h"

#include <cpl_conv.h>
#include <gdal.h>

#include <cmath>
#include <memory>

namespace kestrova::HeatMapKmz {

namespace {

using Dataset = GdalDataset;

// A point's longitude within ±180°. (A ground overlay's box may run past 180°
// when it straddles that meridian, as KML allows, so its edges stay as they are.)
double wrapped(double longitude) {
    return longitude >= -180.0 && longitude <= 180.0 ? longitude : std::fmod(longitude + 540.0, 360.0) - 180.0;
}

std::string degrees(double value) { return TextFormat::fixed(value, 7); }

void addToZip(void* zip, const char* name, const void* data, std::size_t size) {
    if (CPLCreateFileInZip(zip, name, nullptr) != CE_None
        || CPLWriteFileInZip(zip, data, static_cast<int>(size)) != CE_None || CPLCloseFileInZip(zip) != CE_None) {
        GdalMemoryFile::fail(std::string("GDAL could not add ") + name + " to the KMZ");
    }
}

}  // namespace

std::vector<std::uint8_t> overlayPng(const HeatMapRaster& raster, std::span<const CoverageBand> bands) {
    const HeatMapGrid& grid = raster.grid;
    if (grid.rows <= 0 || grid.columns <= 0 || raster.levelsDbm.size() != grid.pixelCount()) {
        throw std::runtime_error("the heat map holds no pixels");
    }
    // Four planes, red to alpha.
    const std::size_t pixels = grid.pixelCount();
    std::vector<std::uint8_t> planes(4 * pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
        const HeatMapRgba color = HeatMapColors::color(raster.levelsDbm[p], bands);
        planes[p] = color.r;
        planes[pixels + p] = color.g;
        planes[2 * pixels + p] = color.b;
        planes[3 * pixels + p] = color.a;
    }
    GdalMemoryFile file(".png");
    {
        const Dataset picture(GDALCreate(GDALGetDriverByName("MEM"), "", grid.columns, grid.rows, 4, GDT_Byte, nullptr));
        if (!picture
            || GDALDatasetRasterIO(picture.get(), GF_Write, 0, 0, grid.columns, grid.rows, planes.data(), grid.columns,
                                   grid.rows, GDT_Byte, 4, nullptr, 0, 0, static_cast<GSpacing>(pixels))
                   != CE_None) {
            GdalMemoryFile::fail("GDAL could not draw the heat map picture");
        }
        const Dataset png(GDALCreateCopy(GDALGetDriverByName("PNG"), file.path().c_str(), picture.get(), FALSE,
                                         nullptr, nullptr, nullptr));
        if (!png) GdalMemoryFile::fail("GDAL could not write the heat map picture");
    }
    return file.bytes();
}

std::string kml(const HeatMapRaster& raster, const Contents& contents) {
    const HeatMapGrid& grid = raster.grid;
    const double half = 0.5 * grid.spacingDegrees;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>"
        + XmlText::escaped(contents.title) + "</name>\n<GroundOverlay>\n<name>" + XmlText::escaped(contents.title)
        + "</name>\n<Icon><href>heatmap.png</href></Icon>\n<LatLonBox>\n<north>"
        + degrees(std::min(90.0, grid.latitude(0) + half)) + "</north>\n<south>"
        + degrees(std::max(-90.0, grid.latitude(grid.rows - 1) - half)) + "</south>\n<east>"
        + degrees(grid.longitude(grid.columns - 1) + half) + "</east>\n<west>"
        + degrees(grid.longitude(0) - half) + "</west>\n</LatLonBox>\n</GroundOverlay>\n";
    if (!contents.legendPng.empty()) {
        out += "<ScreenOverlay>\n<name>Legend</name>\n<Icon><href>legend.png</href></Icon>\n"
               "<overlayXY x=\"0\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>\n"
               "<screenXY x=\"10\" y=\"30\" xunits=\"pixels\" yunits=\"pixels\"/>\n"
               "<size x=\"0\" y=\"0\" xunits=\"pixels\" yunits=\"pixels\"/>\n</ScreenOverlay>\n";
    }
    out += "<Placemark>\n<name>" + XmlText::escaped(contents.stationLabel) + "</name>\n<Point><coordinates>"
           + degrees(wrapped(raster.station.longitude)) + "," + degrees(raster.station.latitude)
           + "</coordinates></Point>\n</Placemark>\n</Document>\n</kml>\n";
    return out;
}

std::vector<std::uint8_t> bytes(const HeatMapRaster& raster, const Contents& contents) {
    const std::vector<std::uint8_t> overlay = overlayPng(raster, contents.bands);
    const std::string document = kml(raster, contents);
    GdalMemoryFile file(".kmz");
    void* zip = CPLCreateZip(file.path().c_str(), nullptr);
    if (zip == nullptr) GdalMemoryFile::fail("GDAL could not start the KMZ");
    try {
        // doc.kml first: Google Earth opens the archive's first KML.
        addToZip(zip, "doc.kml", document.data(), document.size());
        addToZip(zip, "heatmap.png", overlay.data(), overlay.size());
        if (!contents.legendPng.empty()) {
            addToZip(zip, "legend.png", contents.legendPng.data(), contents.legendPng.size());
        }
    } catch (...) {
        CPLCloseZip(zip);
        throw;
    }
    if (CPLCloseZip(zip) != CE_None) GdalMemoryFile::fail("GDAL could not finish the KMZ");
    return file.bytes();
}

void write(const HeatMapRaster& raster, const Contents& contents, const std::filesystem::path& file) {
    writeFileAtomically(file, bytes(raster, contents));
}

}  // namespace kestrova::HeatMapKmz
