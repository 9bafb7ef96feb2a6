#include "SectorKML.h"

#include "HexColor.h"
#include "session/JsonText.h"
#include "session/SectorPolygonBuilder.h"

#include <algorithm>

namespace kestrova::SectorKML {

namespace {

std::string position(const GeoCoordinate& point) {
    return JsonText::shortestNumber(point.longitude) + "," + JsonText::shortestNumber(point.latitude) + ",0";
}

// Station first, the boundary walked backwards (counter-clockwise), closed.
std::string ring(const std::vector<GeoCoordinate>& vertices) {
    std::string text = position(vertices.front());
    for (auto vertex = vertices.rbegin(); vertex + 1 != vertices.rend(); ++vertex) text += " " + position(*vertex);
    return text + " " + position(vertices.front());
}

std::string labelOf(const CoverageResult& result, const std::string& bandId) {
    const auto band = std::find_if(result.bands.begin(), result.bands.end(),
                                   [&bandId](const CoverageBand& candidate) { return candidate.id == bandId; });
    return band == result.bands.end() ? bandId : band->label;
}

}  // namespace

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string make(const CoverageResult& result) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
        "<Document>\n"
        "  <name>Kestrova coverage</name>\n";
    for (const CoverageSector& sector : SectorPolygonBuilder::buildSectors(result)) {
        text += "  <Placemark>\n";
        text += "    <name>" + escaped(sector.id) + "</name>\n";
        text += "    <description>" + escaped(labelOf(result, sector.bandId)) + "</description>\n";
        text += "    <Style><LineStyle><width>0</width></LineStyle><PolyStyle><color>" +
                HexColor::kmlABGR(sector.colorRGBA) + "</color><outline>0</outline></PolyStyle></Style>\n";
        text += "    <Polygon><outerBoundaryIs><LinearRing><coordinates>" + ring(sector.coordinates) +
                "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n";
        text += "  </Placemark>\n";
    }
    text += "  <Placemark>\n    <name>CB station</name>\n    <Point><coordinates>" +
            position(result.siteParameters.location) + "</coordinates></Point>\n  </Placemark>\n";
    text += "</Document>\n</kml>\n";
    return text;
}

}  // namespace kestrova::SectorKML
