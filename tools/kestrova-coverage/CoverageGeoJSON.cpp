#include "CoverageExport.h"

#include "session/JsonText.h"
#include "session/SectorPolygonBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrova::CoverageExport {

namespace {

using Json = nlohmann::json;

Json position(const GeoCoordinate& at) {
    return Json::array({at.longitude, at.latitude});
}

std::string bandLabel(const CoverageResult& result, const std::string& bandId) {
    for (const auto& band : result.bands) {
        if (band.id == bandId) return band.label;
    }
    return bandId;
}

}  // namespace

std::vector<GeoCoordinate> counterClockwise(std::vector<GeoCoordinate> ring) {
    // Twice the signed area in the lon/lat plane: positive for counter-clockwise rings.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        twiceArea += a.longitude * b.latitude - b.longitude * a.latitude;
    }
    if (twiceArea < 0.0) std::reverse(ring.begin() + 1, ring.end());
    return ring;
}

std::string hexColor(double r, double g, double b) {
    const auto byte = [](double c) {
        return static_cast<unsigned>(std::lround(std::clamp(std::isnan(c) ? 0.0 : c, 0.0, 1.0) * 255.0));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return text;
}

std::string geoJSON(const CoverageResult& result, std::string_view stationLabel) {
    Json features = Json::array();
    for (const auto& sector : SectorPolygonBuilder::buildSectors(result)) {
        const std::vector<GeoCoordinate> ring = counterClockwise(sector.coordinates);
        Json positions = Json::array();
        for (const auto& vertex : ring) positions.push_back(position(vertex));
        positions.push_back(position(ring.front()));
        features.push_back(Json{
            {"type", "Feature"},
            {"geometry", {{"type", "Polygon"}, {"coordinates", Json::array({positions})}}},
            {"properties",
             {{"id", sector.id},
              {"bandId", sector.bandId},
              {"label", bandLabel(result, sector.bandId)},
              {"strength", sector.strength},
              {"fill", hexColor(sector.colorRGBA.r, sector.colorRGBA.g, sector.colorRGBA.b)},
              {"fill-opacity", sector.colorRGBA.a}}},
        });
    }
    features.push_back(Json{
        {"type", "Feature"},
        {"geometry", {{"type", "Point"}, {"coordinates", position(result.siteParameters.location)}}},
        {"properties", {{"label", std::string(stationLabel)}, {"marker-color", "#ff0000"}}},
    });
    return JsonText::compact(Json{{"type", "FeatureCollection"}, {"features", features}}) + "\n";
}

}  // namespace kestrova::CoverageExport
