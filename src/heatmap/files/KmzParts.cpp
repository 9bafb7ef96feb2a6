#include "heatmap/files/KmzParts.h"

#include "base/TextFormat.h"
#include "gdal/GdalDataset.h"
#include "heatmap/files/GdalMemoryFile.h"

#include <cpl_conv.h>
#include <gdal.h>

#include <algorithm>
#include <cmath>

namespace kestrova::KmzParts {

namespace {

void addToZip(void* zip, const char* name, const void* data, std::size_t size) {
    if (CPLCreateFileInZip(zip, name, nullptr) != CE_None
        || CPLWriteFileInZip(zip, data, static_cast<int>(size)) != CE_None || CPLCloseFileInZip(zip) != CE_None) {
        GdalMemoryFile::fail(std::string("GDAL could not add ") + name + " to the KMZ");
    }
}

}  // namespace

double wrapped(double longitude) {
    return longitude >= -180.0 && longitude <= 180.0 ? longitude : std::fmod(longitude + 540.0, 360.0) - 180.0;
}

std::string degrees(double value) { return TextFormat::fixed(value, 7); }

std::vector<std::uint8_t> rgbaPng(int columns, int rows, const std::vector<std::uint8_t>& planes,
                                  const std::string& picture) {
    const auto pixels = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    GdalMemoryFile file(".png");
    {
        const GdalDataset memory(GDALCreate(GDALGetDriverByName("MEM"), "", columns, rows, 4, GDT_Byte, nullptr));
        if (!memory
            || GDALDatasetRasterIO(memory.get(), GF_Write, 0, 0, columns, rows, const_cast<std::uint8_t*>(planes.data()),
                                   columns, rows, GDT_Byte, 4, nullptr, 0, 0, static_cast<GSpacing>(pixels))
                   != CE_None) {
            GdalMemoryFile::fail("GDAL could not draw the " + picture);
        }
        const GdalDataset png(GDALCreateCopy(GDALGetDriverByName("PNG"), file.path().c_str(), memory.get(), FALSE,
                                             nullptr, nullptr, nullptr));
        if (!png) GdalMemoryFile::fail("GDAL could not write the " + picture);
    }
    return file.bytes();
}

std::string latLonBox(const HeatMapGrid& grid) {
    const double half = 0.5 * grid.spacingDegrees;
    return "<LatLonBox>\n<north>" + degrees(std::min(90.0, grid.latitude(0) + half)) + "</north>\n<south>"
           + degrees(std::max(-90.0, grid.latitude(grid.rows - 1) - half)) + "</south>\n<east>"
           + degrees(grid.longitude(grid.columns - 1) + half) + "</east>\n<west>" + degrees(grid.longitude(0) - half)
           + "</west>\n</LatLonBox>\n";
}

std::string legendOverlay() {
    return "<ScreenOverlay>\n<name>Legend</name>\n<Icon><href>legend.png</href></Icon>\n"
           "<overlayXY x=\"0\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>\n"
           "<screenXY x=\"10\" y=\"30\" xunits=\"pixels\" yunits=\"pixels\"/>\n"
           "<size x=\"0\" y=\"0\" xunits=\"pixels\" yunits=\"pixels\"/>\n</ScreenOverlay>\n";
}

std::vector<std::uint8_t> archive(const std::string& document, const char* overlayName,
                                  const std::vector<std::uint8_t>& overlay, const std::vector<std::uint8_t>& legendPng) {
    GdalMemoryFile file(".kmz");
    void* zip = CPLCreateZip(file.path().c_str(), nullptr);
    if (zip == nullptr) GdalMemoryFile::fail("GDAL could not start the KMZ");
    try {
        addToZip(zip, "doc.kml", document.data(), document.size());
        addToZip(zip, overlayName, overlay.data(), overlay.size());
        if (!legendPng.empty()) addToZip(zip, "legend.png", legendPng.data(), legendPng.size());
    } catch (...) {
        CPLCloseZip(zip);
        throw;
    }
    if (CPLCloseZip(zip) != CE_None) GdalMemoryFile::fail("GDAL could not finish the KMZ");
    return file.bytes();
}

}  // namespace kestrova::KmzParts
