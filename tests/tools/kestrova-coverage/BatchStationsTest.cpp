#include "session/BatchStations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using Arguments = std::vector<std::string>;

std::vector<BatchStation> stationsOf(const std::string& text, bool commandLineProfile = false) {
    return batchStations(CsvText::parse(text), commandLineProfile);
}

TEST(BatchStations, EachRowsFilledCellsBecomeItsOptions) {
    const auto stations = stationsOf(
        "Name,LAT,lon,antenna,power_w,mount_height_m,category,power_mode,channel,rx_height_m,model,profile\n"
        "Home,36.5,-118.5,,,,,,,,,\n"
        "\"Ridge, north\",36.6,-118.4,antron99,12,7.5,base,ssbPEP,9,3,itm,ridge.json\n"
        "Club,,,,,,,,,,,club.json\n");
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0], (BatchStation{2, "Home", {"--lat", "36.5", "--lon", "-118.5"}, ""}));
    EXPECT_EQ(stations[1].name, "Ridge, north");
    EXPECT_EQ(stations[1].arguments,
              (Arguments{"--lat", "36.6", "--lon", "-118.4", "--antenna", "antron99", "--power-w", "12",
                         "--mount-height-m", "7.5", "--category", "base", "--power-mode", "ssbPEP", "--channel", "9",
                         "--rx-height-m", "3", "--model", "itm", "--profile", "ridge.json"}));
    EXPECT_EQ(stations[2], (BatchStation{4, "Club", {"--profile", "club.json"}, ""})) << "the profile gives the location";
}

TEST(BatchStations, ARowThatCantBeRunFailsAlone) {
    struct Case {
        const char* what;
        std::string text;
        bool commandLineProfile;
        BatchStation expected;
    };
    const Case cases[] = {
        {"too few fields", "name,lat,lon\nHome,36.5\n", false, {2, "Home", {}, "the row has 2 fields and the header 3"}},
        {"too many fields", "name,lat,lon\nHome,36.5,-118,7\n", false,
         {2, "Home", {}, "the row has 4 fields and the header 3"}},
        {"no name, still counted", "lat,lon,name\n36.5\n", false, {2, "", {}, "the row has 1 field and the header 3"}},
        {"no location", "name,lat,lon\nHome,,-118\n", false,
         {2, "Home", {"--lon", "-118"}, "no location: lat or lon is empty and no profile gives one"}},
        {"the command line's profile gives the location", "name,lat,lon\nHome,,\n", true, {2, "Home", {}, ""}},
        {"values are not checked here", "name,lat,lon\nHome,north,-118\n", false,
         {2, "Home", {"--lat", "north", "--lon", "-118"}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stations = stationsOf(c.text, c.commandLineProfile);
        ASSERT_EQ(stations.size(), 1u);
        EXPECT_EQ(stations[0], c.expected);
    }
}

TEST(BatchStations, AHeaderThatCantBeUsedRefusesTheFile) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "the stations file is empty: it needs a header row, then a row per station"},
        {"lat,lon\n36,-118\n", "the header needs the columns name, lat and lon (or profile)"},
        {"name,lat\nHome,36\n", "the header needs the columns name, lat and lon (or profile)"},
        {"name,lat,lon,power\n", "unknown column \"power\" in the header (see kestrova-coverage --help for the columns)"},
        {"name,lat,lon,geojson\n", "unknown column \"geojson\" in the header (see kestrova-coverage --help for the columns)"},
        {"name,lat,lon,Lat\n", "the header names the column \"lat\" twice"},
        {"name,lat,,lon\n", "column 3 of the header has no name"},
        {"name,lat,lon," + std::string(300, 'x') + "\n",
         "unknown column \"" + std::string(40, 'x') + "...\" in the header (see kestrova-coverage --help for the columns)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            (void)stationsOf(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const StationsFileError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(BatchStations, AHeaderAloneIsAnEmptyBatch) { EXPECT_TRUE(stationsOf("name,lat,lon\n").empty()); }

}  // namespace
}  // namespace kestrova
