#include "BatchCommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using Arguments = std::vector<std::string>;

TEST(BatchCommandLine, BatchOptionsAnywhereMakeABatchButNotAsAnotherOptionsValue) {
    struct Case {
        Arguments arguments;
        bool batch;
    };
    const Case cases[] = {
        {{"--batch", "s.csv", "--out", "atlas"}, true},
        {{"--quiet", "--out=atlas"}, true},
        {{"--jobs", "2"}, true},
        {{"--geojson", "--batch", "s.csv"}, true},
        {{"--geojson", "w.geojson"}, false},
        {{"--callsign", "--batch"}, false},
        {{"--callsign=--batch"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(isBatchCommandLine(c.arguments), c.batch);
    }
}

TEST(BatchCommandLine, FileOptionsTakeAnOptionalPatternAndTheRestGoesToEveryStation) {
    const BatchCommandOptions batch = parseBatchCommandLine(
        {"--geojson", "--callsign", "KST 1", "--kml={name}-wedges.kml", "--batch", "-", "--csv", "bearings-{name}.csv",
         "--out", "atlas", "--power-w=12", "--relief", "--jobs", "3", "--tile-server", "http://tiles.example/",
         "--quiet", "--raster"});
    EXPECT_EQ(batch.stationsFile, "-");
    EXPECT_EQ(batch.outDirectory, "atlas");
    EXPECT_EQ(batch.jobs, 3);
    BatchFilePatterns patterns;
    patterns.geoJSON = "{name}.geojson";
    patterns.kml = "{name}-wedges.kml";
    patterns.csv = "bearings-{name}.csv";
    patterns.relief = "{name}.png";
    patterns.raster = "{name}.tif";
    EXPECT_EQ(batch.patterns, patterns);
    EXPECT_EQ(batch.stationArguments,
              (Arguments{"--callsign", "KST 1", "--power-w=12", "--tile-server", "http://tiles.example/", "--quiet"}));
    EXPECT_EQ(batch.shared.station.callsign, "KST 1");
    EXPECT_EQ(batch.shared.tileServerURL, "http://tiles.example/");
    EXPECT_TRUE(batch.shared.quiet);
    EXPECT_EQ(batch.shared.geoJSONFile, std::nullopt) << "the batch writes by patterns, not by the single run's files";

    const BatchCommandOptions plain = parseBatchCommandLine({"--batch", "s.csv", "--out", "atlas"});
    EXPECT_EQ(plain.jobs, 0);
    EXPECT_EQ(plain.patterns, BatchFilePatterns{});
    EXPECT_EQ(parseBatchCommandLine({"--batch", "s.csv", "--help"}).shared.request,
              CoverageCommandOptions::Request::help);
}

TEST(BatchCommandLine, ANetworkReadsItsStationsFileAndTheSharedOptions) {
    const BatchCommandOptions network = parseBatchCommandLine(
        {"--network", "club.csv", "--out", "net", "--direction", "hears", "--rx-power-w", "12", "--quiet"});
    EXPECT_TRUE(network.network);
    EXPECT_EQ(network.stationsFile, "club.csv");
    EXPECT_EQ(network.outDirectory, "net");
    EXPECT_EQ(network.shared.direction, SignalDirection::hears);
    EXPECT_TRUE(network.shared.quiet);
    EXPECT_EQ(network.stationArguments, (Arguments{"--direction", "hears", "--rx-power-w", "12", "--quiet"}));
    EXPECT_TRUE(isBatchCommandLine({"--network=club.csv"}));
    EXPECT_FALSE(parseBatchCommandLine({"--batch", "s.csv", "--out", "atlas"}).network);
}

TEST(BatchCommandLine, UnusableBatchCommandLinesNameTheProblem) {
    struct Case {
        Arguments arguments;
        const char* mentions;
    };
    const Arguments run{"--batch", "s.csv", "--out", "atlas"};
    const auto with = [&run](Arguments more) {
        more.insert(more.begin(), run.begin(), run.end());
        return more;
    };
    const Case cases[] = {
        {{"--out", "atlas"}, "--out and --jobs go with --batch FILE"},
        {{"--batch", "s.csv"}, "--batch needs --out DIR"},
        {{"--batch", "", "--out", "atlas"}, "--batch needs a file name"},
        {{"--batch", "s.csv", "--out="}, "--batch needs --out DIR"},
        {{"--batch", "s.csv", "--out"}, "--out needs a value"},
        {with({"--jobs", "0"}), "--jobs needs a whole number of stations from 1 to 1024, not \"0\""},
        {with({"--jobs", "two"}), "\"two\""},
        {with({"--jobs", "5000"}), "\"5000\""},
        {with({"--geojson", "wedges.geojson"}), "--geojson needs a pattern with {name} in it"},
        {with({"--kml="}), "--kml needs a pattern with {name} in it, such as \"{name}.kml\", not \"\""},
        {with({"--csv", "sub/{name}.csv"}), "--csv's pattern is a file name in the --out folder"},
        {with({"--csv", "..\\{name}.csv"}), "--csv's pattern is a file name in the --out folder"},
        {with({"--csv", "{name}.txt"}), "--csv and the summary would write the same files"},
        {with({"--kml", "{name}.x", "--geojson", "{name}.X"}), "--kml and --geojson would write the same files"},
        {with({"--lat", "36"}), "from its row, not from --lat, --lon or --coordinates"},
        {with({"--coordinates=36, -118"}), "from its row"},
        {with({"--to", "36.7, -118.1"}), "--to checks one contact and does not go with --batch"},
        {with({"--frobnicate"}), "unknown option \"--frobnicate\""},
        {with({"--power-w", "lots"}), "--power-w needs a number"},
        {{"--network", "s.csv"}, "--network needs --out DIR, the folder for the network's files"},
        {{"--network", "", "--out", "net"}, "--network needs a file name"},
        {{"--network", "s.csv", "--batch", "s.csv", "--out", "net"}, "give one of them"},
        {{"--network", "s.csv", "--out", "net", "--jobs", "2"}, "--jobs goes with --batch"},
        {{"--network", "s.csv", "--out", "net", "--raster"}, "--raster goes with --batch; --network writes "
                                                             "network.tif, network.kmz and network.csv in --out DIR"},
        {{"--network", "s.csv", "--out", "net", "--lat", "36"}, "a network takes each station's location from its row"},
        {{"--network", "s.csv", "--out", "net", "--to", "36.7, -118.1"}, "does not go with --network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        try {
            (void)parseBatchCommandLine(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
            EXPECT_THAT(error.what(), HasSubstr("(see kestrova-coverage --help)"));
        }
    }
}

}  // namespace
}  // namespace kestrova
