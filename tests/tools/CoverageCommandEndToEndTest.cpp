// Runs the kestrova-coverage program against a loopback tile server and checks
// what it prints and writes against the same calculation done in this process.

#include "ProcessRun.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "cb/CBBands.h"
#include "cb/CBLineOfSightModel.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"
#include "session/CBProfileDocument.h"
#include "session/CBStation.h"
#include "session/SectorPolygonBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::LoopbackTileServer;
using testing::ScratchFolder;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tests share one server but each has its own folder, so no test sees tiles that another one
// cached. Sharing works because a script's last response repeats, however many runs ask for it.
class CoverageCommandEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Small synthetic hills around the default station; a server failure in another cell.
        const auto tile = testing::SyntheticTerrain::tileBytes(36, -119, 121);
        server_ = new LoopbackTileServer();
        testing::ScriptedResponse hills;
        hills.body = testing::GzipWriting::gzip(tile);
        testing::ScriptedResponse failure;
        failure.status = 500;
        // The raw tile is 2 × 121 × 121 = 29282 bytes, far smaller than a 1201-post tile, which
        // keeps the many runs quick.
        server_->script("N36/N36W119.hgt.gz", hills);
        server_->script("N45/N45E010.hgt.gz", failure);
    }
    static void TearDownTestSuite() {
        // The destructor joins the server's threads, so none outlives the suite.
        delete server_;
        server_ = nullptr;
    }

    // A run against the loopback server with its tile cache in the test's folder.
    testing::ProcessOutcome run(std::vector<std::string> arguments, const testing::ProcessSetup& setup = {}) const {
        // Appended to the caller's arguments, so a test that must do without --cache-dir calls
        // runProcess() directly.
        arguments.insert(arguments.end(), {"--tile-server", server_->baseURL(), "--cache-dir", (folder_ / "cache")});
        return testing::runProcess(KESTROVA_COVERAGE_BINARY, arguments, setup);
    }

    // The station session's run, done here over its own provider and cache.
    CoverageResult calculateInProcess(const CBStation& station) const {
        // A separate cache folder makes this calculation fetch the tile itself instead of reading
        // what the program stored, so the two results share only the server.
        auto provider = std::make_shared<SRTMElevationProvider>(folder_ / "own-cache", std::make_shared<CurlHttpClient>(),
                                                                server_->baseURL());
        const CBSetup setup = station.setup();
        const auto& bands = CBBands::all();
        // siteParameters() is dereferenced unchecked, so the station passed in must have valid
        // inputs.
        return CoverageCalculator(provider).computeCoverage(
            *station.siteParameters(), CBLineOfSightModel{}, std::vector<CoverageBand>(bands.begin(), bands.end()),
            [setup](double bearing) { return setup.gainOffsetDb(bearing); });
    }

    static LoopbackTileServer* server_;
    ScratchFolder scratch_;
    // Initialised from scratch_, so it must stay declared after it: members are initialised in
    // order of declaration.
    const std::filesystem::path folder_ = scratch_.path();
};

LoopbackTileServer* CoverageCommandEndToEnd::server_ = nullptr;

// Each case pairs command-line arguments with a CBStation set up by hand to mean the same. The
// program's output must equal the summary computed from that station, so a change to one half of a
// case needs the same change to the other.
TEST_F(CoverageCommandEndToEnd, PrintsTheSummaryOfTheSameCalculationDoneInProcess) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        CBStation station;
    };
    CBStation base;
    base.selectCategory(CBSetupCategory::base);  // first base antenna, 25 ft mount
    base.selectPowerMode(CBPowerMode::ssbPEP);
    base.unitSystem = UnitSystem::metric;
    base.callsign = "Tollaven 1";
    CBStation dipole;
    dipole.category = CBSetupCategory::base;
    dipole.selectedAntennaID = "horizontalDipole";
    dipole.mountHeightMeters = 10.0;
    dipole.dipoleAxisBearingDegrees = 30.0;
    dipole.receiverPolarization = CBPolarization::horizontal;
    dipole.latitudeText = "36.6";
    dipole.longitudeText = "-118.3";
    dipole.contactNotes = "Line one\nline two";
    // A profile that takes the window's load rules: an unknown antenna, a power
    // above the limit, no receiver polarization and no dipole bearing.
    const auto profileFile = folder_ / "loaded.json";
    {
        CBStation saved;
        saved.category = CBSetupCategory::base;
        saved.mountHeightMeters = 12.0;
        saved.powerMode = CBPowerMode::custom;
        // Starting from a properly encoded profile and editing single keys keeps the rest of the
        // document valid, so only the four edits below put the load rules to work.
        auto json = nlohmann::json::parse(saved.profile("Roof", {}, std::nullopt)->encoded());
        json["antennaID"] = "longwire";
        json["powerWatts"] = 1500;
        json.erase("receiverPolarization");
        json.erase("dipoleAxisBearingDegrees");
        std::ofstream(profileFile) << json.dump();
    }
    // What loading should make of that file: the unknown "longwire" becomes antron99, and 1500 W
    // is cut to 1000 W. The two erased keys fall back to the CBStation defaults, and the gain of 3
    // comes from the option, not from the profile.
    CBStation loaded;
    loaded.category = CBSetupCategory::base;
    loaded.selectedAntennaID = "antron99";
    loaded.mountHeightMeters = 12.0;
    loaded.powerMode = CBPowerMode::custom;
    loaded.powerWatts = 1000.0;
    loaded.receiverGainDbi = 3.0;
    const Case cases[] = {
        {"defaults", {}, CBStation{}},
        {"profile and an override", {"--profile", profileFile, "--rx-gain-dbi", "3"}, loaded},
        {"base station", {"--category", "base", "--power-mode", "ssbPEP", "--units", "metric", "--callsign",
                          "Tollaven 1"}, base},
        {"horizontal dipole", {"--coordinates", "36.6, -118.3", "--category=base", "--antenna", "horizontalDipole",
                               "--mount-height-m", "10", "--dipole-axis-deg", "30", "--rx-polarization",
                               "horizontal", "--notes", "Line one\nline two"}, dipole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run(c.arguments);
        // An assertion rather than an expectation: after a failed run the comparisons below would
        // only add noise.
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");  // no progress bar when standard error is not a terminal
        const CoverageResult expected = calculateInProcess(c.station);
        EXPECT_EQ(outcome.out, *c.station.summaryText(expected) + "\n");
        // A fixed phrase guards against both sides agreeing on a wrong or empty text.
        EXPECT_THAT(outcome.out, HasSubstr("Line-of-sight coverage results:"));
    }
    // The tile is served as .hgt.gz but cached under the .hgt name, directly in the cache folder
    // without the server's N36 level.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "cache" / "N36W119.hgt"));
}

TEST_F(CoverageCommandEndToEnd, WritesGeoJSONKMLCSVAndAProfileThatLoadsBack) {
    const auto outcome = run({"--radius-km", "12", "--geojson", folder_ / "map.geojson", "--kml", folder_ / "map.kml",
                              "--csv", folder_ / "bearings.csv", "--save-profile", folder_ / "station.json"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    CBStation station;
    // Must match the --radius-km 12 given to the program, or the sector counts and metrics below
    // would differ.
    station.maxRangeKm = 12.0;
    const CoverageResult result = calculateInProcess(station);
    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    // Without this, zero polygons in both files would pass the count checks.
    ASSERT_FALSE(sectors.empty());

    const auto geojson = nlohmann::json::parse(readFile(folder_ / "map.geojson"));
    EXPECT_EQ(geojson["type"], "FeatureCollection");
    std::size_t polygons = 0;
    for (const auto& feature : geojson["features"]) {
        // Only polygons are counted, because the collection also holds a point, checked below as
        // its last feature.
        if (feature["geometry"]["type"] == "Polygon") ++polygons;
    }
    EXPECT_EQ(polygons, sectors.size());
    EXPECT_EQ(geojson["features"].back()["geometry"]["type"], "Point");

    const std::string kml = readFile(folder_ / "map.kml");
    std::size_t placemarks = 0;
    // Counts the opening tags; searching on from at + 1 steps past the one just found.
    for (auto at = kml.find("<Polygon>"); at != std::string::npos; at = kml.find("<Polygon>", at + 1)) ++placemarks;
    EXPECT_EQ(placemarks, sectors.size());

    const std::string csv = readFile(folder_ / "bearings.csv");
    EXPECT_THAT(csv, StartsWith("bearing,cb.strong,cb.good,cb.marginal\n0,"));
    // 73 line ends are the header and 72 bearing rows, the last row ended as well.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 73);

    const CBProfile saved = CBProfileDocument::read(folder_ / "station.json").profile;
    // No option names the profile, so this is the name the program gives it by default.
    EXPECT_EQ(saved.name, "CBProfile");
    EXPECT_EQ(saved.maxRangeKm, 12.0);
    EXPECT_EQ(saved.bandMetrics, CBProfile::metrics(result));

    // The saved station runs again to the same summary; an option still overrides it.
    const auto reloaded = run({"--profile", folder_ / "station.json"});
    // The rerun passes no radius, so equal output shows that the 12 km came back from the profile.
    EXPECT_EQ(reloaded.out, outcome.out);
    const auto overridden = run({"--profile", folder_ / "station.json", "--units", "metric"});
    EXPECT_THAT(overridden.out, HasSubstr("Analysis radius: 12.0 km"));

    // Temporaries would lie beside their targets, so looking through the top folder is enough; the
    // cache subfolder isn't entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".tmp-")));
    }
}

TEST_F(CoverageCommandEndToEnd, RefusesBadInputWithOneLineAndStatus) {
    const std::string badProfile = folder_ / "bad.json";
    {
        CBStation station;
        std::string text = station.profile("CBProfile", {}, std::nullopt)->encoded();
        // "Imperial (ft, mi)" is 17 characters long. Swapping just the value keeps the file
        // well-formed JSON, so the refusal comes from the unit and not from a parse error.
        text.replace(text.find("Imperial (ft, mi)"), 17, "metric");
        std::ofstream(badProfile) << text;
    }
    std::filesystem::create_directories(folder_ / "cache");
    // The last case asks for 45.5, 11.5, which lies in the cell N45E011. This file is found there
    // first, so the 1000 bytes in the expected message are its size.
    std::ofstream(folder_ / "cache" / "N45E011.hgt") << std::string(1000, '\0');
    const std::string location = "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.\n";
    const std::string numbers = "Power and range must be positive, and mount height can't be negative.\n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string errStart;  // the whole line when it ends in "\n"
    };
    // Status 2 stands for input refused before calculating, and 1 for a calculation that failed.
    // The cases share one cache folder, but the two that get as far as a tile use different cells.
    const Case cases[] = {
        {"latitude out of range", {"--lat", "91"}, 2, location},
        {"longitude with a blank", {"--lon", " -118.2"}, 2, location},
        {"unreadable coordinates", {"--coordinates", "36.5 north"}, 2, location},
        {"zero power", {"--power-w", "0"}, 2, numbers},
        {"zero radius", {"--radius-km", "0"}, 2, numbers},
        {"negative mount height", {"--mount-height-m", "-0.5"}, 2, numbers},
        {"unknown option", {"--frequency", "27"}, 2, "kestrova-coverage: unknown option \"--frequency\""},
        {"unknown category", {"--category", "car"}, 2, "kestrova-coverage: --category must be mobile or base, not \"car\""},
        {"unknown antenna", {"--antenna", "whip108"}, 2, "kestrova-coverage: --antenna must be whip107"},
        {"missing profile", {"--profile", folder_ / "none.json"}, 2, "Couldn't load profile: "},
        {"invalid profile", {"--profile", badProfile}, 2, "Couldn't load profile: "},
        {"tile server failure", {"--lat", "45.5", "--lon", "10.5", "--geojson", folder_ / "never.geojson"}, 1,
         "Coverage calculation failed: Elevation server returned HTTP 500\n"},
        {"cache file of the wrong size", {"--lat", "45.5", "--lon", "11.5"}, 1,
         "Coverage calculation failed: Elevation tile had an unexpected size (1000 bytes)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitStatus, c.status);
        EXPECT_EQ(outcome.out, "");
        // A text ending in a line break is the complete expected output. Otherwise only its start
        // is fixed, as the rest may hold details such as paths, and the count makes sure it's
        // still a single line.
        if (c.errStart.ends_with('\n')) {
            EXPECT_EQ(outcome.err, c.errStart);
        } else {
            EXPECT_THAT(outcome.err, StartsWith(c.errStart));
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        }
    }
    // The tile server case asked for this file, and a failed calculation mustn't leave one behind.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "never.geojson"));
}

TEST_F(CoverageCommandEndToEnd, AFailedSaveWritesNoneOfTheFiles) {
    // Only the profile's folder is missing. The other two targets are writable, so their absence
    // below shows that the outputs are saved together or not at all.
    const auto outcome = run({"--geojson", folder_ / "map.geojson", "--csv", folder_ / "bearings.csv",
                              "--save-profile", folder_ / "missing" / "station.json"});
    EXPECT_EQ(outcome.exitStatus, 1);
    // The summary is held back too, so a script reading standard output doesn't take the run for a
    // success.
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, StartsWith("Couldn't save profile: "));
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "map.geojson"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bearings.csv"));
}

TEST_F(CoverageCommandEndToEnd, ShowsProgressOnlyOnATerminalAndNotWhenQuiet) {
    const auto shown = run({}, {.environment = {}, .errOnTerminal = true});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    // The carriage return takes the cursor back to the start of the line, so each update overdraws
    // the last.
    EXPECT_THAT(shown.err, StartsWith("\r["));
    EXPECT_THAT(shown.err, HasSubstr("] 100%"));
    EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 1) << shown.err;  // one line, ended once
    const auto quiet = run({"--quiet"}, {.environment = {}, .errOnTerminal = true});
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.err, "");
    // Progress goes to standard error alone, so hiding it must leave the summary unchanged.
    EXPECT_EQ(quiet.out, shown.out);
}

TEST_F(CoverageCommandEndToEnd, WithoutACacheFolderTilesGoToTheUsersDataFolder) {
    const auto data = folder_ / "data";
    // Bypasses run(), which would add --cache-dir. XDG_DATA_HOME points into the scratch folder,
    // which keeps the test out of the real data folder of whoever runs it.
    const auto outcome = testing::runProcess(KESTROVA_COVERAGE_BINARY, {"--tile-server", server_->baseURL()},
                                             {.environment = {"XDG_DATA_HOME=" + data.string()}});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::exists(data / "Tollaven" / "ElevationCache" / "N36W119.hgt"));
}

TEST_F(CoverageCommandEndToEnd, HelpAndVersionPrintAndSucceed) {
    // Called without the server's address, since neither option needs a tile.
    const auto help = testing::runProcess(KESTROVA_COVERAGE_BINARY, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"--lat", "--coordinates", "--antenna", "--save-profile", "--geojson", "--kml", "--csv",
                               "--tile-server", "--cache-dir", "--quiet"}) {
        EXPECT_THAT(help.out, HasSubstr(option));
    }
    const auto version = testing::runProcess(KESTROVA_COVERAGE_BINARY, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // Only the program's name and the space are checked, so a new version number doesn't break the
    // test.
    EXPECT_THAT(version.out, StartsWith("kestrova-coverage "));
}

}  // namespace
}  // namespace kestrova
