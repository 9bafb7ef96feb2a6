#include "CoverageExport.h"

#include "base/JsonNumber.h"
#include "base/XmlText.h"
#include "session/SectorPolygonBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrova::CoverageExport {

namespace {

// KML colours are aabbggrr.
std::string kmlColor(const ColorRGBA& color) {
    const std::string rgb = hexColor(color.r, color.g, color.b);
    const auto alpha = static_cast<unsigned>(std::lround(std::clamp(std::isnan(color.a) ? 0.0 : color.a, 0.0, 1.0) * 255.0));
    char a[3];
    std::snprintf(a, sizeof a, "%02x", alpha);
    return std::string(a) + rgb.substr(5, 2) + rgb.substr(3, 2) + rgb.substr(1, 2);
}

std::string point(const GeoCoordinate& at) {
    return JsonNumber::shortest(at.longitude) + "," + JsonNumber::shortest(at.latitude) + ",0";
}

}  // namespace

std::string kml(const CoverageResult& result, std::string_view stationLabel) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
        "<Document>\n"
        "<name>Kestrova coverage</name>\n";
    for (const auto& band : result.bands) {
        out += "<Style id=\"" + XmlText::escaped(band.id) + "\"><LineStyle><width>0</width></LineStyle><PolyStyle><color>" +
               kmlColor(band.colorRGBA) + "</color><outline>0</outline></PolyStyle></Style>\n";
    }
    for (const auto& sector : SectorPolygonBuilder::buildSectors(result)) {
        out += "<Placemark><name>" + XmlText::escaped(sector.id) + "</name><styleUrl>#" + XmlText::escaped(sector.bandId) +
               "</styleUrl><Polygon><outerBoundaryIs><LinearRing><coordinates>";
        const std::vector<GeoCoordinate> ring = counterClockwise(sector.coordinates);
        for (const auto& vertex : ring) out += point(vertex) + " ";
        out += point(ring.front());
        out += "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>\n";
    }
    out += "<Placemark><name>" + XmlText::escaped(stationLabel) + "</name><Point><coordinates>" +
           point(result.siteParameters.location) + "</coordinates></Point></Placemark>\n";
    out += "</Document>\n</kml>\n";
    return out;
}

}  // namespace kestrova::CoverageExport
