#include "SectorGeoJSON.h"

#include "HexColor.h"
#include "session/JsonText.h"
#include "session/SectorPolygonBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kestrova::SectorGeoJSON {

namespace {

std::string string(const std::string& text) { return nlohmann::json(text).dump(); }

std::string position(const GeoCoordinate& point) {
    return "[" + JsonText::shortestNumber(point.longitude) + ", " + JsonText::shortestNumber(point.latitude) + "]";
}

// The wedge's vertices run station, then clockwise along the boundary; GeoJSON
// wants exterior rings counter-clockwise, so the boundary is walked backwards
// and the ring ends where it began.
std::string ring(const std::vector<GeoCoordinate>& vertices) {
    std::string text = "[" + position(vertices.front());
    for (auto vertex = vertices.rbegin(); vertex + 1 != vertices.rend(); ++vertex) text += ", " + position(*vertex);
    return text + ", " + position(vertices.front()) + "]";
}

std::string labelOf(const CoverageResult& result, const std::string& bandId) {
    const auto band = std::find_if(result.bands.begin(), result.bands.end(),
                                   [&bandId](const CoverageBand& candidate) { return candidate.id == bandId; });
    return band == result.bands.end() ? bandId : band->label;
}

}  // namespace

std::string make(const CoverageResult& result) {
    std::string text = "{\n  \"type\": \"FeatureCollection\",\n  \"features\": [\n";
    for (const CoverageSector& sector : SectorPolygonBuilder::buildSectors(result)) {
        text += "    {\"type\": \"Feature\", \"properties\": {";
        text += "\"id\": " + string(sector.id);
        text += ", \"bandId\": " + string(sector.bandId);
        text += ", \"label\": " + string(labelOf(result, sector.bandId));
        text += ", \"strength\": " + std::to_string(sector.strength);
        text += ", \"fill\": " + string(HexColor::rgb(sector.colorRGBA));
        text += ", \"fill-opacity\": " + JsonText::shortestNumber(sector.colorRGBA.a);
        text += "}, \"geometry\": {\"type\": \"Polygon\", \"coordinates\": [" + ring(sector.coordinates) + "]}},\n";
    }
    text += "    {\"type\": \"Feature\", \"properties\": {\"label\": \"CB station\"}, ";
    text += "\"geometry\": {\"type\": \"Point\", \"coordinates\": " + position(result.siteParameters.location) + "}}\n";
    text += "  ]\n}\n";
    return text;
}

}  // namespace kestrova::SectorGeoJSON
