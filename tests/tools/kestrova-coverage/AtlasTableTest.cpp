#include "AtlasTable.h"

#include "cb/CBBands.h"
#include "session/CBProfile.h"
#include "session/CoverageArea.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(AtlasTable, HeaderNamesEachBandsReachAndAreaStrongestFirst) {
    EXPECT_EQ(AtlasTable::header(),
              "name,lat,lon,strong_reach_km,good_reach_km,marginal_reach_km,strong_area_km2,good_area_km2,"
              "marginal_area_km2,terrain,error\n");
}

TEST(AtlasTable, LinesOfDoneAndFailedStations) {
    struct Case {
        AtlasTable::Row row;
        std::string line;
    };
    const Case cases[] = {
        {{"Home", GeoCoordinate{36.5, -118.25}, {{2.2994, 13.7891}, {6.7625, 63.4444}, {16.0934, 363.1127}}, "", ""},
         "Home,36.500000,-118.250000,2.299,6.763,16.093,13.789,63.444,363.113,,\n"},
        {{"Ridge, \"north\"", GeoCoordinate{-1.0, 2.0}, {{0, 0}, {0, 0}, {1, 3.25}},
          "Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119)", ""},
         "\"Ridge, \"\"north\"\"\",-1.000000,2.000000,0.000,0.000,1.000,0.000,0.000,3.250,"
         "Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119),\n"},
        {{"bad", std::nullopt, {}, "", "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first."},
         "bad,,,,,,,,,,Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.\n"},
        {{"Home", GeoCoordinate{36.5, -118.5}, {}, "", "unknown antenna \"nope\" for --antenna"},
         "Home,36.500000,-118.500000,,,,,,,,\"unknown antenna \"\"nope\"\" for --antenna\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(AtlasTable::line(c.row), c.line);
    }
}

TEST(AtlasTable, TextThatASpreadsheetWouldRunAsAFormulaIsWrittenAsText) {
    struct Case {
        std::string text;
        std::string cell;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x.example\",\"Home\")", "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"Home\"\")\""},
        {"+1 555 0100", "'+1 555 0100"},
        {"-5 dB", "'-5 dB"},
        {"--channel needs a CB channel", "'--channel needs a CB channel"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"-", "'-"},
        // Only the first character counts, and an apostrophe already there is the user's.
        {"Home = base", "Home = base"},
        {"K-7 @ ridge", "K-7 @ ridge"},
        {"'=1", "'=1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtlasTable::line({c.text, std::nullopt, {}, "", ""}), c.cell + ",,,,,,,,,,\n") << "name";
        EXPECT_EQ(AtlasTable::line({"s", std::nullopt, {}, c.text, ""}), "s,,,,,,,,," + c.cell + ",\n") << "terrain";
        EXPECT_EQ(AtlasTable::line({"s", std::nullopt, {}, "", c.text}), "s,,,,,,,,,," + c.cell + "\n") << "error";
    }
    // Numbers stay numbers: a place west and south of zero, a reach below zero.
    EXPECT_EQ(AtlasTable::line({"-", GeoCoordinate{-33.9, -118.25}, {{-1, 2}, {3, 4}, {5, 6}}, "", ""}),
              "'-,-33.900000,-118.250000,-1.000,3.000,5.000,2.000,4.000,6.000,,\n");
}

TEST(AtlasTable, FiguresAreTheProfilesReachAndTheCoveredArea) {
    CoverageResult result;
    const auto& bands = CBBands::all();
    result.bands = {bands.begin(), bands.end()};
    for (int i = 0; i < 72; ++i) {
        result.bearingSamples.push_back(
            {i * 5.0, {{"cb.marginal", 9'000.0 + 10.0 * i}, {"cb.good", 4'000.0}, {"cb.strong", 1'000.0}}});
    }
    const auto figures = AtlasTable::bandFigures(result);
    ASSERT_EQ(figures.size(), 3u);
    const auto metrics = CBProfile::metrics(result);
    EXPECT_EQ(figures[0], (AtlasTable::BandFigures{metrics[0].maxRangeKm, CoverageArea::bandSquareKm(result, "cb.strong")}));
    EXPECT_EQ(figures[2].reachKm, 9.71);
    EXPECT_EQ(figures[2].areaSquareKm, CoverageArea::bandSquareKm(result, "cb.marginal"));
}

}  // namespace
}  // namespace kestrova
