#include "heatmap/files/NetworkKmz.h"

#include "base/XmlText.h"
#include "heatmap/HeatMapColors.h"
#include "heatmap/files/KmzParts.h"


namespace kestrova::NetworkKmz {

using KmzParts::degrees;
using KmzParts::wrapped;

namespace {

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
    return KmzParts::rgbaPng(grid.columns, grid.rows, planes, "network picture");
}

std::string kml(const BestServerMap& map, const Contents& contents) {
    const HeatMapGrid& grid = map.grid;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>"
        + XmlText::escaped(contents.title) + "</name>\n";
    for (const NetworkMapStation& station : contents.stations) {
        out += "<Style id=\"station" + std::to_string(station.number) + "\"><IconStyle><color>"
               + kmlColor(HeatMapColors::stationColor(station.number)) + "</color></IconStyle></Style>\n";
    }
    out += "<GroundOverlay>\n<name>" + XmlText::escaped(contents.title)
           + "</name>\n<Icon><href>network.png</href></Icon>\n" + KmzParts::latLonBox(grid) + "</GroundOverlay>\n";
    if (!contents.legendPng.empty()) out += KmzParts::legendOverlay();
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
    return KmzParts::archive(document, "network.png", overlay, contents.legendPng);
}

}  // namespace kestrova::NetworkKmz
