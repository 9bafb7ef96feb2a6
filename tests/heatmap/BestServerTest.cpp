// The network's best-server map: the strongest station's level at every post of
// one grid over all the stations' discs.
#include "heatmap/NetworkCalculator.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

const GeoCoordinate westStation{36.5, -118.5};
const GeoCoordinate eastStation = GeoMath::destination(westStation, 90.0, 6000.0);

// A 150 m ridge halfway between the two stations, running north to south.
testing::FunctionElevation ridgeBetween() {
    const double ridgeLongitude = GeoMath::destination(westStation, 90.0, 3000.0).longitude;
    return testing::FunctionElevation([=](const GeoCoordinate& at) {
        const double across =
            (at.longitude - ridgeLongitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
        return std::abs(across) < 150.0 ? 150.0 : 20.0;
    });
}

NetworkStation networkStation(int number, const GeoCoordinate& at, double watts, double radiusKm = 4.0) {
    CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::verticalDipole(), CBGainBasis::realisticEstimate, 10.0,
                  watts, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
    setup.receiverPowerWatts = 1.0;
    const SiteParameters site = setup.siteParameters(at, radiusKm, 2.0, 0.0);
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    return NetworkStation{number, setup, site, inputs};
}

// The pixel of `map` at the centre of `raster`'s pixel, which lie on the same posts.
std::size_t sharedPixel(const BestServerMap& map, const HeatMapRaster& raster, int row, int column) {
    const auto sharedRow = static_cast<std::size_t>(map.grid.northIndex - raster.grid.northIndex + row);
    const auto sharedColumn = static_cast<std::size_t>(raster.grid.westIndex - map.grid.westIndex + column);
    return sharedRow * static_cast<std::size_t>(map.grid.columns) + sharedColumn;
}

TEST(BestServer, TwoStationsGiveThePerPostMaximumOfTheirOwnHeatMaps) {
    testing::FunctionElevation terrain = ridgeBetween();
    const HeatMapCalculator calculator(testing::workerCount());
    const std::vector<NetworkStation> stations{networkStation(1, westStation, 4.0),
                                               networkStation(2, eastStation, 25.0)};
    for (const SignalDirection direction : allCases<SignalDirection>()) {
        SCOPED_TRACE(direction);
        const NetworkResult network = computeNetwork(calculator, stations, direction, terrain);
        ASSERT_TRUE(network.map.has_value());
        EXPECT_TRUE(network.failures.empty());
        const BestServerMap& map = *network.map;

        // Every pixel of the shared grid: the stronger of the two stations' own levels there.
        std::vector<float> expected(map.grid.pixelCount(), std::numeric_limits<float>::quiet_NaN());
        std::vector<std::uint16_t> expectedStation(map.grid.pixelCount(), 0);
        std::vector<std::uint8_t> expectedInside(map.grid.pixelCount(), 0);
        for (const NetworkStation& s : stations) {
            const HeatMapRaster own =
                calculator.compute(s.setup, s.site, s.inputs, terrain).layer(direction);
            for (int row = 0; row < own.grid.rows; ++row) {
                for (int column = 0; column < own.grid.columns; ++column) {
                    const std::size_t pixel = sharedPixel(map, own, row, column);
                    expectedInside[pixel] |= own.covered(row, column) ? 1 : 0;
                    const float level = own.level(row, column);
                    if (!std::isnan(level) && !(level <= expected[pixel])) {
                        expected[pixel] = level;
                        expectedStation[pixel] = static_cast<std::uint16_t>(s.number);
                    }
                }
            }
        }
        int fromEach[3] = {0, 0, 0};
        for (std::size_t pixel = 0; pixel < expected.size(); ++pixel) {
            ASSERT_EQ(std::isnan(map.levelsDbm[pixel]), std::isnan(expected[pixel])) << pixel;
            if (!std::isnan(expected[pixel])) ASSERT_EQ(map.levelsDbm[pixel], expected[pixel]) << pixel;
            ASSERT_EQ(map.stations[pixel], expectedStation[pixel]) << pixel;
            ASSERT_EQ(map.inside[pixel], expectedInside[pixel]) << pixel;
            ++fromEach[map.stations[pixel]];
        }
        // Each station serves its own side of the ridge; the ridge shades some of each.
        EXPECT_GT(fromEach[1], 1000);
        EXPECT_GT(fromEach[2], 1000);
        EXPECT_GT(fromEach[0], 100);
    }
}

TEST(BestServer, AStationThatFailsIsNamedAndTheRestAreMapped) {
    testing::FunctionElevation terrain = ridgeBetween();
    const HeatMapCalculator calculator(testing::workerCount());
    std::vector<double> fractions;
    const NetworkResult network =
        computeNetwork(calculator,
                       {networkStation(1, westStation, 4.0), networkStation(2, eastStation, 4.0, 0.0),
                        networkStation(3, eastStation, 4.0)},
                       SignalDirection::heard, terrain, [&](double fraction) { fractions.push_back(fraction); });
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].number, 2);
    EXPECT_EQ(network.failures[0].reason, "The heat map needs a radius above 0 and up to 1000 km.");
    ASSERT_TRUE(network.map.has_value());
    int served[4] = {0, 0, 0, 0};
    for (const std::uint16_t number : network.map->stations) ++served[number];
    EXPECT_EQ(served[2], 0);
    EXPECT_GT(served[1], 1000);
    EXPECT_GT(served[3], 1000) << "the stations keep their numbers past the one that failed";
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(std::adjacent_find(fractions.begin(), fractions.end()), fractions.end()) << "strictly rising";
    EXPECT_EQ(fractions.back(), 1.0);

    const NetworkResult none =
        computeNetwork(calculator, {networkStation(1, westStation, 4.0, 0.0)}, SignalDirection::heard, terrain);
    EXPECT_FALSE(none.map.has_value());
    EXPECT_EQ(none.failures.size(), 1u);
}

TEST(BestServer, GridsOnOtherPostsAreRefused) {
    const HeatMapGrid a = HeatMapGrids::covering(westStation, 3000.0, 3.0);
    const HeatMapGrid b = HeatMapGrids::covering(eastStation, 3000.0, 3.0);
    const HeatMapGrid shared = BestServer::sharedGrid(std::vector<HeatMapGrid>{a, b});
    EXPECT_EQ(shared.northIndex, std::max(a.northIndex, b.northIndex));
    EXPECT_EQ(shared.westIndex, a.westIndex);
    EXPECT_EQ(shared.westIndex + shared.columns - 1, b.westIndex + b.columns - 1);
    EXPECT_THROW(BestServer::sharedGrid(std::vector<HeatMapGrid>{a, HeatMapGrids::covering(eastStation, 3000.0, 1.0)}),
                 HeatMapError);
    EXPECT_THROW(BestServer::sharedGrid(std::vector<HeatMapGrid>{}), HeatMapError);
    EXPECT_THROW(BestServer::sharedGrid(std::vector<HeatMapGrid>{a, b}, 100), HeatMapError);

    BestServerMap map = BestServerMap::empty(a);
    const HeatMapRaster elsewhere{b, eastStation, 3000.0, std::vector<float>(b.pixelCount(), -80.0f)};
    EXPECT_THROW(BestServer::add(map, elsewhere, 1), HeatMapError);
    const HeatMapRaster here{a, westStation, 3000.0, std::vector<float>(a.pixelCount(), -80.0f)};
    EXPECT_THROW(BestServer::add(map, here, 0), std::out_of_range);
}

TEST(BestServer, ServedAreasCountEachStationsPixelsPerBandAndTheUnreachedInside) {
    // One row on the equator of 4 pixels of 0.01°: each about 1.236 km².
    const HeatMapGrid grid{0, 0, 0.01, 1, 4, 1};
    BestServerMap map = BestServerMap::empty(grid);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    map.levelsDbm = {-70.0f, -100.0f, -120.0f, nan};
    map.stations = {1, 2, 0, 0};
    map.inside = {1, 1, 1, 0};
    const auto& all = CBBands::all();
    const std::vector<CoverageBand> bands(all.begin(), all.end());  // weakest first: marginal, good, strong
    const ServedAreas areas = servedAreas(map, 2, bands);
    const double pixel = std::pow(GeoMath::degreesToRadians(0.01) * GeoMath::earthRadiusMeters / 1000.0, 2);
    ASSERT_EQ(areas.stationBandSquareKm.size(), 2u);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        SCOPED_TRACE(bands[b].id);
        // -70 dBm meets every band; -100 dBm only the marginal one.
        EXPECT_NEAR(areas.stationBandSquareKm[0][b], pixel, 1e-9);
        EXPECT_NEAR(areas.stationBandSquareKm[1][b], bands[b].id == "cb.marginal" ? pixel : 0.0, 1e-9);
    }
    EXPECT_NEAR(areas.unreachedSquareKm, pixel, 1e-9) << "the -120 dBm pixel inside; not the one outside";
}

}  // namespace
}  // namespace kestrova
