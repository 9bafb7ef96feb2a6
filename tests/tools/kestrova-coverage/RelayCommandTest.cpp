// kestrova-coverage --relay-between: the best relay spot's line and the relay map's files.
#include "CoverageCommand.h"
#include "LinkedCoverageFiles.h"
#include "LinkedCoverageGeoTiff.h"

#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

// Its own namespace: the unity build joins this file with the other command tests.
namespace kestrova::relaycommand {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& arguments, std::shared_ptr<ElevationProviding> terrain) {
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [terrain](const auto&, const auto&, const auto&) { return terrain; };
    environment.files = std::make_shared<LinkedCoverageFiles>();
    environment.geoTiff = std::make_shared<LinkedCoverageGeoTiff>();
    environment.now = [] { return std::chrono::sys_seconds{std::chrono::seconds{1797403856}}; };
    environment.workerCount = testing::workerCount();
    std::ostringstream out, err;
    const int status = runCoverageCommand(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

const GeoCoordinate stationA{36.5, -118.5};
const GeoCoordinate stationB = GeoMath::destination(stationA, 90.0, 16000.0);
const GeoCoordinate crest = GeoMath::destination(stationA, 90.0, 8000.0);

double eastMeters(const GeoCoordinate& at) {
    return (at.longitude - crest.longitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
}

// A ridge halfway between the stations: only its crest sees both valleys.
std::shared_ptr<ElevationProviding> ridge(double crestMeters, double halfWidthMeters) {
    return std::make_shared<testing::FunctionElevation>([=](const GeoCoordinate& at) {
        const double across = std::abs(eastMeters(at));
        return across < halfWidthMeters ? crestMeters * (1.0 - across / halfWidthMeters) : 0.0;
    });
}

std::vector<std::string> relayArguments(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"--coordinates", CoordinateParsing::format(stationA), "--category", "base",
                                       "--radius-km", "12", "--relay-between", CoordinateParsing::format(stationB),
                                       "--quiet"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(RelayCommand, PrintsTheBestSpotOnTheRidgeAndWritesTheRelayMap) {
    testing::ScratchFolder folder;
    const auto relayProfile = folder.path() / "relay.json";
    ASSERT_EQ(run({"--category", "base", "--mount-height-m", "12", "--save-profile", relayProfile.string()},
                  std::make_shared<testing::FlatElevation>(0.0))
                  .status,
              0);
    const auto tif = folder.path() / "relay.tif";
    const auto kmz = folder.path() / "relay.kmz";
    const Outcome outcome = run(relayArguments({"--relay-setup", relayProfile.string(), "--raster", tif.string(),
                                                "--raster-kmz", kmz.string()}),
                                ridge(400.0, 2000.0));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_THAT(outcome.out, StartsWith("Best relay spot: "));
    EXPECT_THAT(outcome.out, HasSubstr(": A → relay S"));
    EXPECT_THAT(outcome.out, HasSubstr(", relay → B S"));
    const std::string spotText = outcome.out.substr(17, outcome.out.find(", weakest") - 17);
    const auto spot = CoordinateParsing::parse(spotText);
    ASSERT_TRUE(spot) << spotText;
    // Within two of the three-arc-second posts of the crest.
    EXPECT_LT(std::abs(eastMeters(*spot)), 190.0) << outcome.out;
    EXPECT_GT(std::filesystem::file_size(tif), 0u);
    EXPECT_GT(std::filesystem::file_size(kmz), 0u);
}

TEST(RelayCommand, SaysSoWhenNoSpotJoinsTheTwo) {
    // A flat-topped wall too broad for any post on it to see both valleys.
    const auto wall = std::make_shared<testing::FunctionElevation>(
        [](const GeoCoordinate& at) { return std::abs(eastMeters(at)) < 300.0 ? 3000.0 : 0.0; });
    const Outcome outcome = run(relayArguments(), wall);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "No relay spot joins the two stations: nowhere within 12.0 km of both does a relay hear "
                           "and get heard by each at marginal (S3) or better\n");
}

TEST(RelayCommand, StationsTooFarApartForOneRelayEndWithOneLineAndStatusTwo) {
    const Outcome outcome =
        run({"--coordinates", CoordinateParsing::format(stationA), "--radius-km", "5", "--relay-between",
             CoordinateParsing::format(stationB), "--quiet"},
            std::make_shared<testing::FlatElevation>(0.0));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "The two stations lie too far apart for any relay within both of their ranges.\n");
    EXPECT_EQ(outcome.out, "");
}

struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(RelayCommand, RefusesOptionsThatDoNotGoWithIt) {
    const RefusalCase cases[] = {
        {{"--relay-setup", "relay.json"}, "--relay-setup goes with --relay-between"},
        {{"--relay-between", "north"}, "--relay-between needs \"LAT, LON\""},
        {{"--relay-between", "36.5, -118.3", "--to", "36.6, -118.4"}, "--relay-between finds a relay spot"},
        {{"--relay-between", "36.5, -118.3", "--geojson", "a.geojson"}, "--relay-between finds a relay spot"},
        {{"--relay-between", "36.5, -118.3", "--relay-setup", "/nonexistent/relay.json"},
         "Couldn't load the relay's profile"},
    };
    for (const RefusalCase& c : cases) {
        const Outcome outcome = run(c.arguments, std::make_shared<testing::FlatElevation>(0.0));
        EXPECT_EQ(outcome.status, 2) << c.message;
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
}  // namespace kestrova::relaycommand
