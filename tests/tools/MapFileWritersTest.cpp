/*
 * Feeds one small hand-made coverage result to the GeoJSON, KML and CSV writers and checks the
 * text they return, then checks the colour and progress-bar helpers with tables of cases. The map
 * tests take their expected wedges from SectorPolygonBuilder, so they cover how wedges are written
 * out and not whether their geometry is right. Numbers are compared exactly, since a coordinate or
 * distance must survive the trip through text unchanged.
 */
#include "BoundaryCSV.h"
#include "HexColor.h"
#include "ProgressBar.h"
#include "SectorGeoJSON.h"
#include "SectorKML.h"
#include "cb/CBBands.h"
#include "session/SectorPolygonBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

// Four bearings around a station near Tollaven with the CB bands (weakest
// first, as the calculator stores them); the strong band is met on one bearing
// only and the first sample lacks the good band entirely.
CoverageResult smallResult() {
    CoverageResult result;
    result.siteParameters.location = GeoCoordinate{36.578581, -118.291995};
    const auto& bands = CBBands::all();
    result.bands.assign(bands.begin(), bands.end());
    // Distances are keyed by band id. The missing good band at bearing 0 and the explicit 0.0
    // entries come out alike, as 0, in the CSV.
    result.bearingSamples = {
        {0.0, {{"cb.marginal", 9000.0}, {"cb.strong", 1234.5678901234567}}},
        {90.0, {{"cb.marginal", 8000.0}, {"cb.good", 4000.0}, {"cb.strong", 0.0}}},
        {180.0, {{"cb.marginal", 0.0}, {"cb.good", 2500.25}, {"cb.strong", 0.0}}},
        {270.0, {{"cb.marginal", 7000.0}, {"cb.good", 0.0}, {"cb.strong", 0.0}}},
    };
    return result;
}

// Shoelace formula with longitude as x and latitude as y; a positive result means
// counter-clockwise. The ring must repeat its first position at the end, which is why the loop
// stops one short. For (0,0), (1,0), (1,1), (0,0) the terms are 0, 1 and 0, giving an area of 0.5.
double signedArea(const nlohmann::json& ring) {
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        twice += ring[i][0].get<double>() * ring[i + 1][1].get<double>() -
                 ring[i + 1][0].get<double>() * ring[i][1].get<double>();
    }
    return twice / 2.0;
}

TEST(SectorGeoJSON, OneClosedCounterClockwisePolygonPerWedgeThenTheStation) {
    const CoverageResult result = smallResult();
    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    const auto geojson = nlohmann::json::parse(SectorGeoJSON::make(result));
    EXPECT_EQ(geojson["type"], "FeatureCollection");
    const auto& features = geojson["features"];
    // The extra feature is the station, which comes after the wedges.
    ASSERT_EQ(features.size(), sectors.size() + 1);
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        SCOPED_TRACE(sectors[i].id);
        const auto& feature = features[i];
        const auto& properties = feature["properties"];
        EXPECT_EQ(feature["type"], "Feature");
        EXPECT_EQ(properties["id"], sectors[i].id);
        EXPECT_EQ(properties["bandId"], sectors[i].bandId);
        EXPECT_EQ(properties["strength"], sectors[i].strength);
        EXPECT_EQ(properties["fill"], HexColor::rgb(sectors[i].colorRGBA));
        EXPECT_EQ(properties["fill-opacity"], sectors[i].colorRGBA.a);
        // A sector carries only the id of its band, so the expected label is looked up in the
        // result.
        const auto band = std::find_if(result.bands.begin(), result.bands.end(),
                                       [&](const CoverageBand& b) { return b.id == sectors[i].bandId; });
        EXPECT_EQ(properties["label"], band->label);
        ASSERT_EQ(feature["geometry"]["type"], "Polygon");
        const auto& ring = feature["geometry"]["coordinates"][0];
        // One position more than the sector has, because a GeoJSON ring closes by repeating its
        // first position.
        ASSERT_EQ(ring.size(), sectors[i].coordinates.size() + 1);
        EXPECT_EQ(ring.front(), ring.back());
        // [longitude, latitude], starting at the station.
        EXPECT_EQ(ring[0][0].get<double>(), result.siteParameters.location.longitude);
        EXPECT_EQ(ring[0][1].get<double>(), result.siteParameters.location.latitude);
        EXPECT_GT(signedArea(ring), 0.0);
        for (std::size_t v = 1; v < sectors[i].coordinates.size(); ++v) {
            // The first vertex stays in place and the others run backwards: with four vertices,
            // ring positions 1, 2, 3 hold coordinates 3, 2, 1. This reversal is what makes the
            // ring counter-clockwise.
            const auto& expected = sectors[i].coordinates[sectors[i].coordinates.size() - v];
            EXPECT_EQ(ring[v][0].get<double>(), expected.longitude);
            EXPECT_EQ(ring[v][1].get<double>(), expected.latitude);
        }
    }
    const auto& station = features.back();
    EXPECT_EQ(station["geometry"]["type"], "Point");
    EXPECT_EQ(station["geometry"]["coordinates"], nlohmann::json::parse("[-118.291995, 36.578581]"));
    EXPECT_EQ(station["properties"]["label"], "CB station");
}

TEST(SectorGeoJSON, NoWedgesGiveTheStationAlone) {
    CoverageResult result = smallResult();
    // A single bearing is left, and with no neighbour to span a wedge to, only the station
    // remains.
    result.bearingSamples.resize(1);
    const auto geojson = nlohmann::json::parse(SectorGeoJSON::make(result));
    ASSERT_EQ(geojson["features"].size(), 1u);
    EXPECT_EQ(geojson["features"][0]["geometry"]["type"], "Point");
}

TEST(MapFileWriters, ANonFiniteBoundaryFailsInsteadOfWritingNull) {
    CoverageResult result = smallResult();
    // JSON has no infinity, and nlohmann::json would write null for it. One bad distance among
    // otherwise finite ones must be enough to make each writer throw.
    result.bearingSamples[0].bandBoundaries["cb.marginal"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(SectorGeoJSON::make(result), std::domain_error);
    EXPECT_THROW(SectorKML::make(result), std::domain_error);
    EXPECT_THROW(BoundaryCSV::make(result), std::domain_error);
}

TEST(SectorKML, PlacemarksCarryTheBandColourAndEscapedLabels) {
    CoverageResult result = smallResult();
    // Bands are stored weakest first, so index 0 is the marginal one. The label holds the
    // characters that XML needs escaped.
    result.bands[0].label = "Marginal <S3 & \"weak\">";
    const std::string kml = SectorKML::make(result);
    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    std::size_t polygons = 0;
    // Restarting one character past the last match counts each opening tag once; "</Polygon>"
    // doesn't match because of its slash.
    for (auto at = kml.find("<Polygon>"); at != std::string::npos; at = kml.find("<Polygon>", at + 1)) ++polygons;
    EXPECT_EQ(polygons, sectors.size());
    EXPECT_THAT(kml, HasSubstr("<description>Marginal &lt;S3 &amp; &quot;weak&quot;&gt;</description>"));
    EXPECT_THAT(kml, HasSubstr("<color>" + HexColor::kmlABGR(CBBands::strong().colorRGBA) + "</color>"));
    EXPECT_THAT(kml, HasSubstr("<name>cb.strong-0</name>"));
    // KML puts longitude first, as GeoJSON does, and adds the altitude as a third number.
    EXPECT_THAT(kml, HasSubstr("<Point><coordinates>-118.291995,36.578581,0</coordinates></Point>"));
    // An XML declaration is valid only at the very start of a document, so finding it somewhere in
    // the text wouldn't be enough.
    EXPECT_THAT(kml, ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml"));
}

TEST(BoundaryCSV, RowsInBearingOrderColumnsStrongestFirstAtFullPrecision) {
    const std::string csv = BoundaryCSV::make(smallResult());
    // The columns run against the stored order, which is weakest first. In the row for bearing 0
    // the good band has no entry and is written as 0.
    EXPECT_EQ(csv,
              "bearing,cb.strong,cb.good,cb.marginal\n"
              "0,1234.5678901234567,0,9000\n"
              "90,0,4000,8000\n"
              "180,0,2500.25,0\n"
              "270,0,0,7000\n");
    double readBack = 0.0;
    const std::string text = "1234.5678901234567";
    // Parsing the printed digits gives back the identical double, so the CSV loses no precision.
    std::from_chars(text.data(), text.data() + text.size(), readBack);
    EXPECT_EQ(readBack, 1234.5678901234567);
}

TEST(BoundaryCSV, QuotesBandIdsThatNeedIt) {
    CoverageResult result;
    // A comma or a quote in an id forces quoting, and inner quotes are doubled. These bands come
    // out in the order given while those of smallResult() come out reversed, so column order
    // depends on the bands' values and not on their position.
    result.bands = {{"a,b", "A", 2, -80.0, {}}, {"say \"hi\"", "B", 2, -90.0, {}}};
    result.bearingSamples = {{5.0, {}}};
    EXPECT_EQ(BoundaryCSV::make(result), "bearing,\"a,b\",\"say \"\"hi\"\"\"\n5,0,0\n");
}

TEST(HexColor, ComponentsRoundAndClamp) {
    struct Case {
        ColorRGBA color;
        const char* rgb;
        const char* abgr;
    };
    // Components are scaled by 255 and rounded: 0.5 gives 127.5, then 128, or 80 in hex, and an
    // alpha of 0.35 gives 89, or 59. Values outside 0 to 1 are clamped and NaN becomes 00. KML
    // order is alpha, blue, green, red.
    const Case cases[] = {
        {{1.0, 0.0, 0.0, 0.35}, "#ff0000", "590000ff"},
        {{0.5, 0.25, 0.75, 1.0}, "#8040bf", "ffbf4080"},
        {{-1.0, 2.0, std::numeric_limits<double>::quiet_NaN(), 0.0}, "#00ff00", "0000ff00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(HexColor::rgb(c.color), c.rgb);
        EXPECT_EQ(HexColor::kmlABGR(c.color), c.abgr);
    }
}

TEST(ProgressBar, FillsInProportionAndShowsWholePercent) {
    struct Case {
        double fraction;
        int width;
        const char* line;
    };
    // Cells and percent are cut off, not rounded: 0.999 of 4 cells is 3.996, so 3 are filled and
    // 99% is shown. Fractions above 1 count as 1 and NaN as 0. The leading "\r" returns to the
    // start of the line, and the padded percent keeps the length constant, so a redraw covers the
    // previous text.
    const Case cases[] = {
        {0.0, 4, "\r[    ]   0%"},
        {0.25, 4, "\r[#   ]  25%"},
        {1.0 / 72.0, 10, "\r[          ]   1%"},
        {0.999, 4, "\r[### ]  99%"},
        {1.0, 4, "\r[####] 100%"},
        {1.5, 4, "\r[####] 100%"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "\r[    ]   0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(ProgressBar::line(c.fraction, c.width), c.line);
    }
}

}  // namespace
}  // namespace kestrova
