#include "heatmap/files/NetworkKmz.h"

#include "base/TextFormat.h"
#include "base/XmlText.h"
#include "gdal/GdalDataset.h"
#include "heatmap/HeatMapColors.h"
#include "heatmap/files/GdalMemoryFile.h"

#include <cpl_conv.h>
#include <gdal.h>

#include <algorithm>
#include <cmath>

namespace kestrova::NetworkKmz {

namespace {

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

// KML's colour order: alpha, blue, green, red.
std::string kmlColor(const HeatMapRgba& c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : {c.a, c.b, c.g, c.r}) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> overlayPng(const BestServerMap& map, std::span<const CoverageBand> bands) {
    const HeatMapGrid& grid = map.grid;
    const std::size_t pixels = grid.pixelCount();
    if (grid.rows <= 0 || grid.columns <= 0 || map.levelsDbm.size() != pixels || map.stations.size() != pixels) {
        throw std::runtime_error("the network map holds no pixels");
    }
    std::vector<std::uint8_t> planes(4 * pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
        if (map.stations[p] == 0) continue;
        const HeatMapRgba station = HeatMapColors::stationColor(map.stations[p]);
        planes[p] = station.r;
        planes[pixels + p] = station.g;
        planes[2 * pixels + p] = station.b;
        planes[3 * pixels + p] = HeatMapColors::color(map.levelsDbm[p], bands).a;
    }
    GdalMemoryFile file(".png");
    {
        const GdalDataset picture(
            GDALCreate(GDALGetDriverByName("MEM"), "", grid.columns, grid.rows, 4, GDT_Byte, nullptr));
        if (!picture
            || GDALDatasetRasterIO(picture.get(), GF_Write, 0, 0, grid.columns, grid.rows, planes.data(), grid.columns,
                                   grid.rows, GDT_Byte, 4, nullptr, 0, 0, static_cast<GSpacing>(pixels))
                   != CE_None) {
            GdalMemoryFile::fail("GDAL could not draw the network picture");
        }
        const GdalDataset png(GDALCreateCopy(GDALGetDriverByName("PNG"), file.path().c_str(), picture.get(), FALSE,
                                             nullptr, nullptr, nullptr));
        if (!png) GdalMemoryFile::fail("GDAL could not write the network picture");
    }
    return file.bytes();
}

std::string kml(const BestServerMap& map, const Contents& contents) {
    const HeatMapGrid& grid = map.grid;
    const double half = 0.5 * grid.spacingDegrees;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>"
        + XmlText::escaped(contents.title) + "</name>\n";
    for (const NetworkMapStation& station : contents.stations) {
        out += "<Style id=\"station" + std::to_string(station.number) + "\"><IconStyle><color>"
               + kmlColor(HeatMapColors::stationColor(station.number)) + "</color></IconStyle></Style>\n";
    }
    out += "<GroundOverlay>\n<name>" + XmlText::escaped(contents.title)
           + "</name>\n<Icon><href>network.png</href></Icon>\n<LatLonBox>\n<north>"
           + degrees(std::min(90.0, grid.latitude(0) + half)) + "</north>\n<south>"
           + degrees(std::max(-90.0, grid.latitude(grid.rows - 1) - half)) + "</south>\n<east>"
           + degrees(grid.longitude(grid.columns - 1) + half) + "</east>\n<west>" + degrees(grid.longitude(0) - half)
           + "</west>\n</LatLonBox>\n</GroundOverlay>\n";
    if (!contents.legendPng.empty()) {
        out += "<ScreenOverlay>\n<name>Legend</name>\n<Icon><href>legend.png</href></Icon>\n"
               "<overlayXY x=\"0\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>\n"
               "<screenXY x=\"10\" y=\"30\" xunits=\"pixels\" yunits=\"pixels\"/>\n"
               "<size x=\"0\" y=\"0\" xunits=\"pixels\" yunits=\"pixels\"/>\n</ScreenOverlay>\n";
    }
    for (const NetworkMapStation& station : contents.stations) {
        out += "<Placemark>\n<name>" + XmlText::escaped(station.name) + "</name>\n<styleUrl>#station"
               + std::to_string(station.number) + "</styleUrl>\n<Point><coordinates>"
               + degrees(wrapped(station.location.longitude)) + "," + degrees(station.location.latitude)
               + "</coordinates></Point>\n</Placemark>\n";
    }
    return out + "</Document>\n</kml>\n";
}

std::vector<std::uint8_t> bytes(const BestServerMap& map, const Contents& contents) {
    const std::vector<std::uint8_t> overlay = overlayPng(map, contents.bands);
    const std::string document = kml(map, contents);
    GdalMemoryFile file(".kmz");
    void* zip = CPLCreateZip(file.path().c_str(), nullptr);
    if (zip == nullptr) GdalMemoryFile::fail("GDAL could not start the KMZ");
    try {
        // doc.kml first: Google Earth opens the archive's first KML.
        addToZip(zip, "doc.kml", document.data(), document.size());
        addToZip(zip, "network.png", overlay.data(), overlay.size());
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

}  // namespace kestrova::NetworkKmz
