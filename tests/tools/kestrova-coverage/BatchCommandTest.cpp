#include "CoverageCommand.h"
#include "CoverageFiles.h"
#include "LinkedCoverageFiles.h"
#include "LinkedCoverageGeoTiff.h"

#include "support/FakeElevationSources.h"
#include "support/ProgressLog.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"
#include "support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using testing::contentsOf;
using testing::linesOf;
using testing::writeText;
namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

struct BatchOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the command in-process over `terrain`, which every run shares.
BatchOutcome runBatch(const Arguments& arguments, std::shared_ptr<ElevationProviding> terrain,
                      int* providersMade = nullptr, std::istream* standardInput = nullptr, bool terminal = false) {
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [terrain, providersMade](const auto&, const auto&, const auto&) {
        if (providersMade) ++*providersMade;
        return terrain;
    };
    environment.files = std::make_shared<LinkedCoverageFiles>();
    environment.geoTiff = std::make_shared<LinkedCoverageGeoTiff>();
    environment.now = [] { return std::chrono::sys_seconds{std::chrono::seconds{1797403856}}; };
    environment.standardInput = standardInput;
    environment.errorIsTerminal = terminal;
    environment.workerCount = testing::workerCount();
    std::ostringstream out, err;
    const int status = runCoverageCommand(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

Arguments with(Arguments first, const Arguments& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Rolling hills: every station reaches differently.
const auto hills = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
    return 400.0 + 250.0 * std::sin(at.latitude * 90.0) * std::cos(at.longitude * 70.0);
});

TEST(BatchCommand, EveryStationsFilesAreThoseOfItsSingleRun) {
    testing::ScratchFolder folder;
    const fs::path profile = folder.path() / "base.json";
    ASSERT_EQ(runBatch({"--category", "base", "--callsign", "KST 7", "--lat", "36.45", "--lon", "-118.35",
                        "--save-profile", profile.string(), "--quiet"},
                       hills)
                  .status,
              0);
    writeText(folder.path() / "stations.csv",
              "name,lat,lon,power_w,antenna,channel,rx_height_m,model,profile\n"
              "Home,36.5,-118.5,,,,,,\n"
              "Ridge / north,36.62,-118.41,12,antron99,9,3,,\n"
              "Home,36.31,-118.72,,,,,,\n"
              "Base,,,,,,,," + profile.string() + "\n"
              "Far,36.2,-118.9,,,,,itm,\n");
    // The command line's options go to every row that does not set them.
    // A small radius keeps the heat maps quick.
    const Arguments shared{"--power-w", "2",       "--units",        "metric",   "--radius-km", "6",
                           "--geojson", "--kml",   "--csv",          "--save-profile", "--raster", "--relief"};
    // Each row as its own single run with the same options.
    struct Single {
        const char* stem;
        Arguments row;
    };
    const Single singles[] = {
        {"Home", {"--lat", "36.5", "--lon", "-118.5"}},
        {"Ridge_north",
         {"--lat", "36.62", "--lon", "-118.41", "--power-w", "12", "--antenna", "antron99", "--channel", "9",
          "--rx-height-m", "3"}},
        {"Home-2", {"--lat", "36.31", "--lon", "-118.72"}},
        {"Base", {"--profile", profile.string()}},
        {"Far", {"--lat", "36.2", "--lon", "-118.9", "--model", "itm"}},
    };

    // Each single run's summary and files, in a folder named after the stem the batch gives it.
    for (const Single& single : singles) {
        const fs::path alone = folder.path() / "alone" / single.stem;
        fs::create_directories(alone);
        const BatchOutcome one =
            runBatch(with(with({"--power-w", "2", "--units", "metric", "--radius-km", "6"}, single.row),
                          {"--geojson", (alone / "w.geojson").string(), "--kml", (alone / "w.kml").string(), "--csv",
                           (alone / "w.csv").string(), "--save-profile", (alone / "w.json").string(), "--raster",
                           (alone / "w.tif").string(), "--relief", (alone / "w.png").string()}),
                     hills);
        ASSERT_EQ(one.status, 0) << one.err;
        writeText(alone / "w.txt", one.out);
    }

    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const fs::path atlas = folder.path() / (std::string("atlas-") + jobs);
        int providersMade = 0;
        const BatchOutcome batch = runBatch(
            with({"--batch", (folder.path() / "stations.csv").string(), "--out", atlas.string(), "--jobs", jobs},
                 shared),
            hills, &providersMade);
        ASSERT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(batch.err, "");
        EXPECT_EQ(batch.out, "5 of 5 stations done, 0 failed, 0 not run: " + (atlas / "atlas.csv").string() + "\n");
        EXPECT_EQ(providersMade, 1) << "the stations share one terrain source";

        for (const Single& single : singles) {
            const std::string stem = single.stem;
            for (const char* extension : {".txt", ".geojson", ".kml", ".csv", ".json", ".tif", ".png"}) {
                EXPECT_EQ(contentsOf(atlas / (stem + extension)),
                          contentsOf(folder.path() / "alone" / stem / (std::string("w") + extension)))
                    << stem << extension;
            }
        }
        // The summary and six files per station, and the table.
        EXPECT_EQ(std::distance(fs::directory_iterator(atlas), fs::directory_iterator()), 5 * 7 + 1);

        const auto table = linesOf(contentsOf(atlas / "atlas.csv"));
        ASSERT_EQ(table.size(), 6u);
        EXPECT_EQ(table[0],
                  "name,lat,lon,strong_reach_km,good_reach_km,marginal_reach_km,strong_area_km2,good_area_km2,"
                  "marginal_area_km2,terrain,error");
        EXPECT_THAT(table[1], ::testing::StartsWith("Home,36.500000,-118.500000,"));
        EXPECT_THAT(table[2], ::testing::StartsWith("Ridge / north,36.620000,-118.410000,"));
        EXPECT_THAT(table[3], ::testing::StartsWith("Home,36.310000,-118.720000,"));
        EXPECT_THAT(table[4], ::testing::StartsWith("Base,36.450000,-118.350000,"));
        for (std::size_t i = 1; i < table.size(); ++i) {
            EXPECT_THAT(table[i], ::testing::EndsWith(",,")) << "no notice, no error";
            EXPECT_THAT(table[i], ::testing::Not(HasSubstr(",,,"))) << "every figure filled in";
        }
        EXPECT_NE(table[1].substr(table[1].find(",-118")), table[3].substr(table[3].find(",-118")))
            << "different places reach differently over the hills";
    }
}

TEST(BatchCommand, AFailingRowIsRecordedAndTheOthersGoOn) {
    testing::ScratchFolder folder;
    // The terrain server fails north of 36.9°: only the northern station reads there.
    const auto failing = std::make_shared<testing::FailingElevation>(
        hills, [](const GeoCoordinate& at) { return at.latitude > 36.9; }, "Elevation server returned HTTP 503");
    const std::string stations =
        "name,lat,lon,antenna\n"
        "South,36.3,-118.5,\n"
        "North,36.95,-118.5,\n"
        "Typo,36.4,-118.5,antron999\n"
        "Nowhere,,-118.5,\n"
        "Short,36.5\n"
        "Middle,36.5,-118.5,\n";
    std::istringstream input(stations);
    const fs::path atlas = folder.path() / "atlas";
    const BatchOutcome batch =
        runBatch({"--batch", "-", "--out", atlas.string(), "--geojson", "--jobs", "2"}, failing, nullptr, &input);
    EXPECT_EQ(batch.status, 4) << "the number of failed stations";
    EXPECT_EQ(batch.out, "2 of 6 stations done, 4 failed, 0 not run: " + (atlas / "atlas.csv").string() + "\n");
    EXPECT_EQ(batch.err,
              "Line 3 \"North\": Coverage calculation failed: Elevation server returned HTTP 503\n"
              "Line 4 \"Typo\": unknown antenna \"antron999\" for --antenna\n"
              "Line 5 \"Nowhere\": no location: lat or lon is empty and no profile gives one\n"
              "Line 6 \"Short\": the row has 2 fields and the header 4\n");

    const auto table = linesOf(contentsOf(atlas / "atlas.csv"));
    ASSERT_EQ(table.size(), 7u);
    EXPECT_THAT(table[1], ::testing::StartsWith("South,36.300000,-118.500000,"));
    EXPECT_THAT(table[1], ::testing::EndsWith(",,"));
    EXPECT_EQ(table[2],
              "North,36.950000,-118.500000,,,,,,,,Coverage calculation failed: Elevation server returned HTTP 503");
    EXPECT_THAT(table[3], ::testing::EndsWith(",\"unknown antenna \"\"antron999\"\" for --antenna\""));
    EXPECT_THAT(table[4], ::testing::StartsWith("Nowhere,,,"));
    EXPECT_THAT(table[5], ::testing::EndsWith(",the row has 2 fields and the header 4"));
    EXPECT_THAT(table[6], ::testing::StartsWith("Middle,36.500000,-118.500000,"));
    EXPECT_THAT(table[6], ::testing::EndsWith(",,"));

    // The stations done have their files; the failed ones none.
    for (const char* file : {"South.txt", "South.geojson", "Middle.txt", "Middle.geojson"}) {
        EXPECT_TRUE(fs::is_regular_file(atlas / file)) << file;
    }
    for (const char* stem : {"North", "Typo", "Nowhere", "Short"}) {
        EXPECT_FALSE(fs::exists(atlas / (std::string(stem) + ".txt"))) << stem;
        EXPECT_FALSE(fs::exists(atlas / (std::string(stem) + ".geojson"))) << stem;
    }
}

TEST(BatchCommand, ARowsChannelOutsideTheBandFailsThatRowAlone) {
    testing::ScratchFolder folder;
    std::istringstream input("name,lat,lon,channel\n"
                             "Zero,36.3,-118.5,0\n"
                             "Forty-one,36.4,-118.5,41\n"
                             "Minus,36.5,-118.5,-5\n"
                             "Forty,36.6,-118.5,40\n"
                             "Shared,36.7,-118.5,\n");
    const fs::path atlas = folder.path() / "atlas";
    const BatchOutcome batch = runBatch(
        {"--batch", "-", "--out", atlas.string(), "--channel", "9", "--radius-km", "2", "--jobs", "2"}, hills,
        nullptr, &input);
    EXPECT_EQ(batch.status, 3) << "the number of failed stations";
    EXPECT_EQ(batch.out, "2 of 5 stations done, 3 failed, 0 not run: " + (atlas / "atlas.csv").string() + "\n");
    EXPECT_EQ(batch.err,
              "Line 2 \"Zero\": --channel needs a CB channel from 1 to 40, not \"0\"\n"
              "Line 3 \"Forty-one\": --channel needs a CB channel from 1 to 40, not \"41\"\n"
              "Line 4 \"Minus\": --channel needs a CB channel from 1 to 40, not \"-5\"\n");
    const auto table = linesOf(contentsOf(atlas / "atlas.csv"));
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[3], "Minus,,,,,,,,,,\"'--channel needs a CB channel from 1 to 40, not \"\"-5\"\"\"");
    EXPECT_THAT(contentsOf(atlas / "Forty.txt"), HasSubstr("Channel 40"));
    EXPECT_THAT(contentsOf(atlas / "Shared.txt"), HasSubstr("Channel 9 "));
    EXPECT_FALSE(fs::exists(atlas / "Minus.txt"));

    // On the batch's own command line it is a command line that can't be used: nothing runs.
    std::istringstream again("name,lat,lon\nHome,36.5,-118.5\n");
    const BatchOutcome refused =
        runBatch({"--batch", "-", "--out", (folder.path() / "refused").string(), "--channel", "41"}, hills, nullptr,
                 &again);
    EXPECT_EQ(refused.status, 255);
    EXPECT_EQ(refused.err, "kestrova-coverage: --channel needs a CB channel from 1 to 40, not \"41\" "
                           "(see kestrova-coverage --help)\n");
    EXPECT_FALSE(fs::exists(folder.path() / "refused"));
}

TEST(BatchCommand, BeamRowsTakeTheirPatternFileAndHeadingAndAMissingFileIsThatRowsSentence) {
    testing::ScratchFolder folder;
    const fs::path beam = folder.path() / "beam.az";
    writeText(beam, "0\n0 1\n180 0.1\n");
    writeText(folder.path() / "broken.az", "0\n0 -1\n");
    // A profile naming a pattern file that is gone by the time the batch runs.
    const fs::path gone = folder.path() / "gone.az";
    writeText(gone, "0\n0 1\n180 0.1\n");
    const fs::path profile = folder.path() / "gone.json";
    ASSERT_EQ(runBatch({"--lat", "36.45", "--lon", "-118.35", "--antenna", "custom", "--pattern-file", gone.string(),
                        "--save-profile", profile.string(), "--quiet", "--radius-km", "2"},
                       hills)
                  .status,
              0);
    fs::remove(gone);

    std::istringstream input("name,lat,lon,antenna,pattern_file,beam_heading,profile\n"
                             "East,36.3,-118.5,custom," + beam.string() + ",90,\n"
                             "West,36.3,-118.5,custom," + beam.string() + ",270,\n"
                             "Broken,36.4,-118.5,custom," + (folder.path() / "broken.az").string() + ",,\n"
                             "Gone,,,,,," + profile.string() + "\n"
                             "Whip,36.5,-118.5,,,,\n");
    const fs::path atlas = folder.path() / "atlas";
    const BatchOutcome batch =
        runBatch({"--batch", "-", "--out", atlas.string(), "--radius-km", "2", "--jobs", "2"}, hills, nullptr, &input);
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(batch.out, "4 of 5 stations done, 1 failed, 0 not run: " + (atlas / "atlas.csv").string() + "\n");
    EXPECT_EQ(batch.err,
              "Line 4 \"Broken\": Pattern file broken.az: line 2: the field -1 is negative\n"
              "Line 5 \"Gone\": Pattern file gone.az: not found, or not a file. The antenna is used without its "
              "pattern, in every direction alike.\n");

    // Each beam row as its single run prints it.
    const BatchOutcome east = runBatch({"--lat", "36.3", "--lon", "-118.5", "--antenna", "custom", "--pattern-file",
                                        beam.string(), "--beam-heading", "90", "--radius-km", "2", "--quiet"},
                                       hills);
    ASSERT_EQ(east.status, 0) << east.err;
    EXPECT_EQ(contentsOf(atlas / "East.txt"), east.out);
    EXPECT_THAT(east.out, HasSubstr("Beam heading: 90.0 degrees"));
    EXPECT_NE(contentsOf(atlas / "West.txt"), east.out) << "the heading turns the beam";
    EXPECT_THAT(contentsOf(atlas / "West.txt"), HasSubstr("Beam heading: 270.0 degrees"));
    EXPECT_THAT(contentsOf(atlas / "Gone.txt"), ::testing::Not(HasSubstr("Beam heading")));
    EXPECT_FALSE(fs::exists(atlas / "Broken.txt"));
}

TEST(BatchCommand, OneProgressBarCountsTheStations) {
    testing::ScratchFolder folder;
    std::string stations = "name,lat,lon\n";
    for (int i = 0; i < 7; ++i) stations += "s" + std::to_string(i) + ",36." + std::to_string(i + 1) + ",-118.5\n";
    for (const bool quiet : {false, true}) {
        std::istringstream input(stations);
        Arguments arguments{"--batch", "-", "--out", (folder.path() / "atlas").string(), "--raster", "--jobs", "2"};
        if (quiet) arguments.push_back("--quiet");
        const BatchOutcome batch = runBatch(arguments, hills, nullptr, &input, true);
        ASSERT_EQ(batch.status, 0) << batch.err;
        if (quiet) {
            EXPECT_EQ(batch.err, "");
            continue;
        }
        // Neither the runs nor the heat maps draw bars of their own.
        EXPECT_EQ(batch.err.find("] 100%\n"), batch.err.size() - std::string("] 100%\n").size()) << batch.err;
        EXPECT_THAT(batch.err, ::testing::StartsWith("\r["));
    }
}

TEST(BatchCommand, TheExitStatusCountsTheFailedStationsUpToMoreThanAHundred) {
    testing::ScratchFolder folder;
    struct Case {
        int failing;
        int status;
    };
    for (const Case c : {Case{1, 1}, Case{100, 100}, Case{101, 101}, Case{150, 101}}) {
        SCOPED_TRACE(c.failing);
        std::string stations = "name,lat,lon\nfine,36.5,-118.5\n";
        for (int i = 0; i < c.failing; ++i) stations += "nowhere,,\n";
        std::istringstream input(stations);
        const BatchOutcome batch = runBatch(
            {"--batch", "-", "--out", (folder.path() / std::to_string(c.failing)).string(), "--radius-km", "1"}, hills,
            nullptr, &input);
        EXPECT_EQ(batch.status, c.status);
    }
    const BatchOutcome refused =
        runBatch({"--batch", "-", "--out", (folder.path() / "x").string(), "--jobs", "0"}, hills);
    EXPECT_EQ(refused.status, 255) << "a batch command line that can't be used";
    EXPECT_EQ(runBatch({"--jobs", "0"}, hills).status, 255);
}

TEST(BatchCommand, AStationsFileOrFolderThatCantBeUsedRunsNothing) {
    testing::ScratchFolder folder;
    writeText(folder.path() / "no-lon.csv", "name,lat\nHome,36.5\n");
    writeText(folder.path() / "unclosed.csv", "name,lat,lon\n\"Home,36.5,-118.5\n");
    writeText(folder.path() / "good.csv", "name,lat,lon\nHome,36.5,-118.5\n");
    writeText(folder.path() / "taken", "a file, not a folder");
    struct Case {
        std::string stations;
        fs::path out;
        std::string err;
    };
    const std::string base = folder.path().string() + "/";
    const Case cases[] = {
        {base + "missing.csv", folder.path() / "a",
         "Couldn't read the stations file " + base + "missing.csv: No such file or directory\n"},
        {base + "no-lon.csv", folder.path() / "a",
         "The stations file " + base + "no-lon.csv: the header needs the columns name, lat and lon (or profile)\n"},
        {base + "unclosed.csv", folder.path() / "a", "Couldn't read the stations file " + base + "unclosed.csv: "},
        {base + "good.csv", folder.path() / "taken" / "a",
         "Couldn't use " + base + "taken/a as the output folder: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const auto counting = std::make_shared<testing::CountingElevation>(hills);
        const BatchOutcome outcome = runBatch({"--batch", c.stations, "--out", c.out.string()}, counting);
        EXPECT_EQ(outcome.status, 255);
        EXPECT_THAT(outcome.err, ::testing::StartsWith(c.err));
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(counting->calls(), 0);
    }
    EXPECT_FALSE(fs::exists(folder.path() / "a")) << "no folder made for a stations file that can't be used";
}

// Writes a stand-in relief picture and asks for a stop while writing the last
// one of a batch run one station at a time.
class StopOnLastRelief final : public CoverageFiles {
public:
    StopOnLastRelief(int stations, std::stop_source stop) : left_(stations), stop_(std::move(stop)) {}
    void prepareText() override {}
    std::vector<std::uint8_t> reliefPng(const ReliefScene&) override {
        if (--left_ == 0) stop_.request_stop();
        return {0x89, 'P', 'N', 'G'};
    }
    std::vector<std::uint8_t> layeredGeoTiff(const RasterLayers&) override { throw std::runtime_error("not asked for"); }
    std::vector<std::uint8_t> networkKmz(const BestServerMap&, std::span<const NetworkMapStation>,
                                         std::span<const CoverageBand>) override {
        throw std::runtime_error("not asked for");
    }
    std::vector<std::uint8_t> kmz(const HeatMapRaster&, std::span<const CoverageBand>, const std::string&) override {
        throw std::runtime_error("not asked for");
    }

private:
    std::atomic<int> left_;
    std::stop_source stop_;
};

TEST(BatchCommand, AStopAfterTheLastStationsCalculationIsAFinishedBatch) {
    testing::ScratchFolder folder;
    writeText(folder.path() / "stations.csv", "name,lat,lon\nHome,36.5,-118.5\nAway,36.6,-118.6\n");
    std::stop_source stop;
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [](const auto&, const auto&, const auto&) { return hills; };
    environment.files = std::make_shared<StopOnLastRelief>(2, stop);
    environment.now = [] { return std::chrono::sys_seconds{}; };
    environment.stop = stop.get_token();
    std::ostringstream out, err;
    const fs::path atlas = folder.path() / "atlas";
    const int status = runCoverageCommand({"--batch", (folder.path() / "stations.csv").string(), "--out",
                                           atlas.string(), "--jobs", "1", "--radius-km", "2", "--relief"},
                                          out, err, environment);
    ASSERT_TRUE(stop.stop_requested());
    EXPECT_EQ(status, 0) << "every station finished: nothing was stopped";
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "2 of 2 stations done, 0 failed, 0 not run: " + (atlas / "atlas.csv").string() + "\n");
    for (const char* file : {"Home.png", "Home.txt", "Away.png", "Away.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(atlas / file)) << file;
    }
}

TEST(BatchCommand, AStopBeforeTheStartRunsNoStationAndSaysSo) {
    testing::ScratchFolder folder;
    writeText(folder.path() / "stations.csv", "name,lat,lon\nHome,36.5,-118.5\nAway,36.6,-118.6\n");
    std::stop_source stop;
    stop.request_stop();
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [](const auto&, const auto&, const auto&) { return hills; };
    environment.now = [] { return std::chrono::sys_seconds{}; };
    environment.stop = stop.get_token();
    environment.workerCount = testing::workerCount();
    std::ostringstream out, err;
    const fs::path atlas = folder.path() / "atlas";
    EXPECT_EQ(runCoverageCommand({"--batch", (folder.path() / "stations.csv").string(), "--out", atlas.string()}, out,
                                 err, environment),
              130);
    EXPECT_EQ(err.str(), "Stopped: the stations not finished are listed as not run\n");
    EXPECT_EQ(contentsOf(atlas / "atlas.csv").substr(contentsOf(atlas / "atlas.csv").find('\n') + 1),
              "Home,,,,,,,,,,not run: the batch was stopped\nAway,,,,,,,,,,not run: the batch was stopped\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(atlas), fs::directory_iterator()), 1) << "atlas.csv alone";
}

// The percentages the progress bar drew, in order.
std::vector<int> barPercents(const std::string& err) {
    std::vector<int> percents;
    const std::regex drawn(R"(\] (\d+)%)");
    for (auto match = std::sregex_iterator(err.begin(), err.end(), drawn); match != std::sregex_iterator(); ++match) {
        percents.push_back(std::stoi((*match)[1]));
    }
    return percents;
}

// Rises strictly, a station at a time at most (its share, rounded).
void expectStationSteps(const std::vector<int>& percents, int stations) {
    int before = 0;
    for (const int percent : percents) {
        EXPECT_GT(percent, before) << ::testing::PrintToString(percents);
        EXPECT_LE(percent - before, (100 + stations - 1) / stations + 1) << ::testing::PrintToString(percents);
        before = percent;
    }
}

class BatchFanOut : public ::testing::TestWithParam<int> {
protected:
    static constexpr int stations = 7;
    testing::ScratchFolder folder;

    static std::string stationsFile() {
        std::string text = "name,lat,lon\n";
        for (int i = 0; i < stations; ++i)
            text += "s" + std::to_string(i) + ",36." + std::to_string(i + 1) + ",-118.5\n";
        return text;
    }
    BatchOutcome run(int repeat, std::shared_ptr<ElevationProviding> terrain) {
        std::istringstream input(stationsFile());
        return runBatch({"--batch", "-", "--out", (folder.path() / std::to_string(repeat)).string(), "--radius-km", "1",
                         "--jobs", std::to_string(GetParam())},
                        std::move(terrain), nullptr, &input, true);
    }
};

TEST_P(BatchFanOut, TheBarRisesAStationAtATimeToTheEnd) {
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        const BatchOutcome batch = run(repeat, hills);
        ASSERT_EQ(batch.status, 0) << batch.err;
        const std::vector<int> percents = barPercents(batch.err);
        expectStationSteps(percents, stations);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_P(BatchFanOut, AStopWhileStationsAreInHandEndsTheBarShortOfTheEnd) {
    // The terrain asks for the stop once about three stations' worth of heights
    // were read, and again once all but the last station's were.
    constexpr long perStation = 72 * 120;
    for (const long stopAtRead : {3 * perStation, stations * perStation - perStation / 2}) {
        SCOPED_TRACE(stopAtRead);
        for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
            std::stop_source stop;
            std::atomic<long> reads{0};
            const auto stopping = std::make_shared<testing::FunctionElevation>([&](const GeoCoordinate& at) {
                if (++reads == stopAtRead) stop.request_stop();
                return hills->elevationMeters(at);
            });
            CoverageCommandEnvironment environment;
            environment.makeElevationProvider = [stopping](const auto&, const auto&, const auto&) { return stopping; };
            environment.now = [] { return std::chrono::sys_seconds{}; };
            environment.errorIsTerminal = true;
            environment.stop = stop.get_token();
            environment.workerCount = testing::workerCount();
            std::istringstream input(stationsFile());
            environment.standardInput = &input;
            std::ostringstream out, err;
            const int status = runCoverageCommand(
                {"--batch", "-", "--out", (folder.path() / ("stop" + std::to_string(repeat))).string(), "--radius-km",
                 "1", "--jobs", std::to_string(GetParam())},
                out, err, environment);
            EXPECT_EQ(status, 130) << err.str();
            const std::vector<int> percents = barPercents(err.str());
            expectStationSteps(percents, stations);
            EXPECT_TRUE(percents.empty() || percents.back() < 100) << err.str();
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BatchCommand, BatchFanOut, ::testing::ValuesIn(testing::fanOutWorkerCounts),
                         [](const auto& info) { return std::to_string(info.param) + "Jobs"; });

}  // namespace
}  // namespace kestrova
