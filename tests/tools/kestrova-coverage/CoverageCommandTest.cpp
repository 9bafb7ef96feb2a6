#include "CoverageCommand.h"
#include "LinkedCoverageFiles.h"
#include "LinkedCoverageGeoTiff.h"

#include "base/SanitizerBuild.h"
#include "geodesy/GeoMath.h"
#include "session/CBProfileDocument.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#if defined(KESTROVA_ADDRESS_SANITIZER)
// A KMZ's legend makes a Qt application on the offscreen platform, which leaves
// its screen objects for the end of the process, as the command does (main.cpp).
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
#endif

namespace kestrova {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the command in-process over the given terrain.
Outcome run(const std::vector<std::string>& arguments, std::shared_ptr<ElevationProviding> terrain,
            bool terminal = false) {
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [terrain](const auto&, const auto&, const auto&) { return terrain; };
    environment.files = std::make_shared<LinkedCoverageFiles>();
    environment.geoTiff = std::make_shared<LinkedCoverageGeoTiff>();
    environment.now = [] { return std::chrono::sys_seconds{std::chrono::seconds{1797403856}}; };
    environment.errorIsTerminal = terminal;
    environment.workerCount = testing::workerCount();
    std::ostringstream out, err;
    const int status = runCoverageCommand(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

const auto flat = std::make_shared<testing::FlatElevation>(50.0);

TEST(CoverageCommand, SavedProfileCarriesTheMetricsAndReloadsToTheSameSummary) {
    testing::ScratchFolder folder;
    const auto file = (folder.path() / "base.json").string();
    const Outcome first = run({"--category", "base", "--callsign", "KST 19", "--save-profile", file, "--quiet"}, flat);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const CBProfile saved = CBProfileDocument::read(file).profile;
    ASSERT_TRUE(saved.bandMetrics.has_value());
    EXPECT_EQ(saved.bandMetrics->size(), 3u);
    EXPECT_EQ(saved.antennaID, "antron99");
    EXPECT_EQ(saved.name, "CBProfile");

    const Outcome reloaded = run({"--profile", file}, flat);
    EXPECT_EQ(reloaded.out, first.out);
    EXPECT_THAT(reloaded.out, HasSubstr("\nSetup: Base station\n"));
    EXPECT_THAT(run({"--profile", file, "--units", "metric"}, flat).out, HasSubstr("\nAnalysis radius: 16.1 km\n"));
}

TEST(CoverageCommand, ProgressBarOnlyOnATerminalAndNotWhenQuiet) {
    EXPECT_EQ(run({}, flat, false).err, "");
    EXPECT_EQ(run({"--quiet"}, flat, true).err, "");
    const std::string bar = run({}, flat, true).err;
    EXPECT_THAT(bar, HasSubstr("\r["));
    EXPECT_THAT(bar, ::testing::EndsWith("] 100%\n"));
}

TEST(CoverageCommand, FailedCalculationWritesNothing) {
    testing::ScratchFolder folder;
    const auto failing = std::make_shared<testing::FailingElevation>(
        flat, [](const GeoCoordinate& at) { return at.latitude > 36.6; }, "Elevation server returned HTTP 503");
    const auto geojson = folder.path() / "out.geojson";
    const auto profile = folder.path() / "out.json";
    const Outcome outcome = run({"--geojson", geojson.string(), "--save-profile", profile.string()}, failing);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "Coverage calculation failed: Elevation server returned HTTP 503\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(CoverageCommand, AFailedHeatMapWritesNothingAndSaysSoInOneLine) {
    testing::ScratchFolder folder;
    // Between two of the run's bearings, 12 km out: only the heat map reads there.
    const GeoCoordinate between = GeoMath::destination(*CBStation{}.siteLocation(), 2.5, 12000.0);
    const auto failing = std::make_shared<testing::FailingElevation>(
        flat,
        [between](const GeoCoordinate& at) {
            return std::abs(at.latitude - between.latitude) < 0.001 && std::abs(at.longitude - between.longitude) < 0.001;
        },
        "Elevation server returned HTTP 503");
    const auto geojson = folder.path() / "out.geojson";
    const auto raster = folder.path() / "heat.tif";
    const Outcome outcome = run({"--geojson", geojson.string(), "--raster", raster.string()}, failing);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "Heat map calculation failed: Elevation server returned HTTP 503\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(CoverageCommand, TheHeatMapHasItsOwnProgressBarAfterTheRuns) {
    testing::ScratchFolder folder;
    const Outcome outcome = run({"--raster", (folder.path() / "heat.tif").string()}, flat, true);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::size_t bars = 0;
    for (std::size_t at = outcome.err.find("] 100%\n"); at != std::string::npos; at = outcome.err.find("] 100%\n", at + 1)) {
        ++bars;
    }
    EXPECT_EQ(bars, 2u) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "heat.tif"));
}

TEST(CoverageCommand, UnwritableOutputIsReportedWithStatusOne) {
    testing::ScratchFolder folder;
    const auto missing = folder.path() / "missing";
    Outcome outcome = run({"--csv", (missing / "out.csv").string()}, flat);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, ::testing::StartsWith("Couldn't write "));
    for (const char* option : {"--raster", "--raster-kmz"}) {
        outcome = run({option, (missing / "heat").string()}, flat);
        EXPECT_EQ(outcome.status, 1) << option;
        EXPECT_THAT(outcome.err, ::testing::StartsWith("Couldn't write ")) << option;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << option;
    }
    outcome = run({"--save-profile", (missing / "out.json").string()}, flat);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, ::testing::StartsWith("Couldn't save profile: "));
    outcome = run({"--to", "36.6, -118.2", "--path-csv", (missing / "path.csv").string()}, flat);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, ::testing::StartsWith("Couldn't write "));
    EXPECT_EQ(outcome.out, "") << "no report when its file could not be written";
}

TEST(CoverageCommand, NonFiniteNumbersEndWithOneLineAndStatusTwoBeforeAnyRun) {
    for (const char* option : {"--rx-height-m", "--radius-km", "--power-w", "--mount-height-m", "--rx-gain-dbi",
                               "--custom-length-m", "--custom-gain-dbi", "--dipole-axis-deg"}) {
        for (const char* value : {"nan", "-inf", "infinity"}) {
            SCOPED_TRACE(std::string(option) + " " + value);
            const auto counting = std::make_shared<testing::CountingElevation>(flat);
            const Outcome outcome = run({option, value}, counting);
            EXPECT_EQ(outcome.status, 2);
            EXPECT_THAT(outcome.err, HasSubstr(std::string(option) + " needs a number"));
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(counting->calls(), 0);
        }
    }
}

TEST(CoverageCommand, AChannelOutsideTheBandEndsWithOneLineAndStatusTwoBeforeAnyRun) {
    for (const char* channel : {"0", "41", "-5"}) {
        SCOPED_TRACE(channel);
        const auto counting = std::make_shared<testing::CountingElevation>(flat);
        const Outcome outcome = run({"--channel", channel}, counting);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, std::string("kestrova-coverage: --channel needs a CB channel from 1 to 40, not \"") +
                                   channel + "\" (see kestrova-coverage --help)\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(counting->calls(), 0);
    }
}

TEST(CoverageCommand, LongleyRiceRunNamesTheModelAndReloadsFromItsProfile) {
    testing::ScratchFolder folder;
    const auto file = (folder.path() / "itm.json").string();
    const Outcome itm = run({"--model", "itm", "--ground", "poor", "--save-profile", file}, flat);
    ASSERT_EQ(itm.status, 0) << itm.err;
    EXPECT_THAT(itm.out, HasSubstr("\nPrediction model: Longley\u2013Rice (ITM); ground: Poor (\u03b5 4, \u03c3 "
                                   "0.001 S/m); climate: Continental temperate\n\nLongley\u2013Rice coverage "
                                   "results:\n"));
    const Outcome cb = run({}, flat);
    EXPECT_THAT(cb.out, ::testing::Not(HasSubstr("Prediction model")));
    EXPECT_NE(itm.out.substr(itm.out.find("results:")), cb.out.substr(cb.out.find("results:")))
        << "the models reach differently";
    EXPECT_EQ(CBProfileDocument::read(file).profile.predictionModel, CBPredictionModel::longleyRice);
    EXPECT_EQ(run({"--profile", file}, flat).out, itm.out);
}

TEST(CoverageCommand, GroundWaveRunNamesTheModelReloadsFromItsProfileAndGivesItsContactLine) {
    testing::ScratchFolder folder;
    const auto file = (folder.path() / "groundwave.json").string();
    const Outcome wave = run({"--model", "groundwave", "--ground", "good", "--save-profile", file}, flat);
    ASSERT_EQ(wave.status, 0) << wave.err;
    EXPECT_THAT(wave.out, HasSubstr("\nPrediction model: Ground wave (ITU-R P.368); ground: Good (\u03b5 25, \u03c3 "
                                    "0.02 S/m)\n\nGround-wave coverage results:\n"));
    const Outcome cb = run({}, flat);
    EXPECT_NE(wave.out.substr(wave.out.find("results:")), cb.out.substr(cb.out.find("results:")))
        << "the models reach differently";
    EXPECT_EQ(CBProfileDocument::read(file).profile.predictionModel, CBPredictionModel::groundWave);
    EXPECT_EQ(run({"--profile", file}, flat).out, wave.out);

    // The contact check gives the ground wave's opinion whichever model is chosen.
    for (const char* model : {"cb-los", "groundwave"}) {
        const Outcome contact = run({"--model", model, "--to", "36.6, -118.2"}, flat);
        EXPECT_EQ(contact.status, 0) << contact.err;
        EXPECT_THAT(contact.out, ::testing::ContainsRegex("\nGround wave loss: [0-9]+\\.[0-9] dB, level -[0-9]+\\.[0-9] "
                                                          "dBm \\(S[0-9]\\), flat earth with curvature correction\n"));
    }
}

TEST(CoverageCommand, LongleyRiceRefusalsEndWithOneLineAndStatusTwoBeforeAnyRun) {
    struct Case {
        std::vector<std::string> arguments;
        const char* err;
    };
    const Case cases[] = {
        {{"--model", "itm", "--radius-km", "0.5"},
         "Longley\u2013Rice (ITM) predicts from 1 km out: make the analysis radius at least 1 km (0.6 mi).\n"},
        {{"--model", "itm", "--rx-height-m", "0.2"},
         "Longley\u2013Rice (ITM) can't predict for this station: Receiver antenna height must be between 0.5 and "
         "3000 m.\n"},
        {{"--model", "itm", "--ground", "wet"}, "unknown value \"wet\" for --ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const auto counting = std::make_shared<testing::CountingElevation>(flat);
        const Outcome outcome = run(c.arguments, counting);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, HasSubstr(c.err));
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(counting->calls(), 0);
    }
    // A contact check with a low receiver still answers, and its Longley-Rice line says why it has no loss.
    const Outcome contact = run({"--model", "itm", "--rx-height-m", "0.2", "--to", "36.6, -118.2"}, flat);
    EXPECT_EQ(contact.status, 0) << contact.err;
    EXPECT_THAT(contact.out, HasSubstr("\nLongley-Rice loss: none \u2014 Receiver antenna height must be between 0.5 "
                                       "and 3000 m.\n"));
}

TEST(CoverageCommand, HelpAndVersion) {
    const Outcome help = run({"--help"}, flat);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--save-profile FILE"));
    EXPECT_THAT(help.out, HasSubstr("--model cb-los|itm|groundwave"));
    const Outcome version = run({"--version"}, flat);
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, ::testing::StartsWith("kestrova-coverage "));
}

}  // namespace
}  // namespace kestrova
