#include "CoverageExport.h"

#include "cb/CBBands.h"
#include "session/SectorPolygonBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

const GeoCoordinate station{36.578581, -118.291995};

// Three CB bands over four bearings; strong reaches only bearing 0.
CoverageResult smallResult() {
    const auto& bands = CBBands::all();
    CoverageResult result;
    result.siteParameters.location = station;
    result.bands.assign(bands.begin(), bands.end());
    const double marginal[] = {9000.0, 8000.0, 0.1 + 0.2, 7000.0};
    for (int i = 0; i < 4; ++i) {
        result.bearingSamples.push_back(BearingSample{
            i * 90.0, {{"cb.marginal", marginal[i]}, {"cb.good", 2000.0}, {"cb.strong", i == 0 ? 1234.5 : 0.0}}});
    }
    return result;
}

TEST(CoverageExport, GeoJSONHoldsOneClosedCounterClockwisePolygonPerWedgeAndTheStation) {
    const CoverageResult result = smallResult();
    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    const auto json = nlohmann::json::parse(CoverageExport::geoJSON(result, "CB station"));
    EXPECT_EQ(json["type"], "FeatureCollection");
    const auto& features = json["features"];
    ASSERT_EQ(features.size(), sectors.size() + 1);
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        SCOPED_TRACE(sectors[i].id);
        const auto& feature = features[i];
        EXPECT_EQ(feature["geometry"]["type"], "Polygon");
        const auto& ring = feature["geometry"]["coordinates"][0];
        ASSERT_EQ(ring.size(), sectors[i].coordinates.size() + 1);
        EXPECT_EQ(ring.front(), ring.back());
        EXPECT_EQ(ring.front(), nlohmann::json::array({station.longitude, station.latitude}));
        double area = 0.0;
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            area += ring[k][0].get<double>() * ring[k + 1][1].get<double>() -
                    ring[k + 1][0].get<double>() * ring[k][1].get<double>();
        }
        EXPECT_GT(area, 0.0) << "exterior rings run counter-clockwise";
        const auto& properties = feature["properties"];
        EXPECT_EQ(properties["id"], sectors[i].id);
        EXPECT_EQ(properties["bandId"], sectors[i].bandId);
        EXPECT_EQ(properties["strength"], sectors[i].strength);
        EXPECT_EQ(properties["fill-opacity"], sectors[i].colorRGBA.a);
    }
    EXPECT_EQ(features[0]["properties"]["fill"], "#f28c1a");
    EXPECT_EQ(features[0]["properties"]["label"], CBBands::marginal().label);
    EXPECT_EQ(features.back()["geometry"]["type"], "Point");
    EXPECT_EQ(features.back()["geometry"]["coordinates"], nlohmann::json::array({station.longitude, station.latitude}));
}

TEST(CoverageExport, KmlHasAStyledPlacemarkPerWedge) {
    const CoverageResult result = smallResult();
    const std::string text = CoverageExport::kml(result, "Base & <roof>");
    std::size_t placemarks = 0;
    for (auto at = text.find("<Placemark>"); at != std::string::npos; at = text.find("<Placemark>", at + 1)) ++placemarks;
    EXPECT_EQ(placemarks, SectorPolygonBuilder::buildSectors(result).size() + 1);
    EXPECT_THAT(text, HasSubstr("<Style id=\"cb.strong\"><LineStyle><width>0</width></LineStyle><PolyStyle><color>7340bf26"));
    EXPECT_THAT(text, HasSubstr("<name>Base &amp; &lt;roof&gt;</name>"));
    EXPECT_THAT(text, HasSubstr("<coordinates>-118.291995,36.578581,0 "));
}

TEST(CoverageExport, KmlOuterRingsAreClosedAndRunCounterClockwise) {
    const std::string text = CoverageExport::kml(smallResult(), "CB station");
    const std::string open = "<LinearRing><coordinates>";
    int rings = 0;
    for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        SCOPED_TRACE(++rings);
        const auto begin = at + open.size();
        std::istringstream points(text.substr(begin, text.find("</coordinates>", begin) - begin));
        std::vector<std::pair<double, double>> ring;  // lon, lat
        double lon = 0.0, lat = 0.0, height = 0.0;
        char comma = 0;
        while (points >> lon >> comma >> lat >> comma >> height) ring.emplace_back(lon, lat);
        ASSERT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front(), ring.back());
        double area = 0.0;
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            area += ring[k].first * ring[k + 1].second - ring[k + 1].first * ring[k].second;
        }
        EXPECT_GT(area, 0.0) << "outer rings run counter-clockwise";
    }
    EXPECT_EQ(rings, static_cast<int>(SectorPolygonBuilder::buildSectors(smallResult()).size()));
}

TEST(CoverageExport, CsvHasOneRowPerBearingWithFullPrecisionStrongestFirst) {
    const std::string text = CoverageExport::csv(smallResult());
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "bearing,cb.strong,cb.good,cb.marginal");
    EXPECT_EQ(rows[1], "0,1234.5,2000,9000");
    EXPECT_EQ(rows[3], "180,0,2000,0.30000000000000004");
    EXPECT_EQ(std::strtod("0.30000000000000004", nullptr), 0.1 + 0.2);
    EXPECT_EQ(rows[4], "270,0,2000,7000");
}

}  // namespace
}  // namespace kestrova
