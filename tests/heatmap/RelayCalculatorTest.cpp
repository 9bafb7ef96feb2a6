// Where a relay joins two stations: the weakest of its four directions over the
// posts both stations' heat maps hold.
#include "heatmap/RelayCalculator.h"

#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

const GeoCoordinate stationA{36.5, -118.5};
const GeoCoordinate stationB = GeoMath::destination(stationA, 90.0, 16000.0);
const GeoCoordinate crest = GeoMath::destination(stationA, 90.0, 8000.0);

double eastMeters(const GeoCoordinate& at, const GeoCoordinate& from) {
    return (at.longitude - from.longitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
}

// A 400 m ridge running north to south halfway between the stations, its slopes
// 2 km wide: from either valley only the crest is seen over it.
testing::FunctionElevation ridge() {
    return testing::FunctionElevation([](const GeoCoordinate& at) {
        const double across = std::abs(eastMeters(at, crest));
        return across < 2000.0 ? 400.0 * (1.0 - across / 2000.0) : 0.0;
    });
}

CBAntenna omni(CBSetupCategory category, double gainDbi) {
    return CBAntenna{"custom", "Custom antenna", category, 5.5, 0.5, gainDbi, std::nullopt, "",
                     CBPolarization::vertical, CBAzimuthPattern::omnidirectional};
}

CBSetup station(CBSetupCategory category, double mountMeters, double watts, double gainDbi) {
    return CBSetup(category, omni(category, gainDbi), CBGainBasis::realisticEstimate, mountMeters, watts,
                   CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
}

const CBSetup base = station(CBSetupCategory::base, 10.0, 12.0, 5.5);
const CBSetup mobile = station(CBSetupCategory::mobile, 1.5, 4.0, 2.15);
const CBSetup relaySetup = station(CBSetupCategory::base, 12.0, 25.0, 6.0);

RelayEnd end(const CBSetup& setup, const GeoCoordinate& at, const CBSetup& relay) {
    return Relay::end(setup, setup.siteParameters(at, 12.0, 1.5, 0.0), relay, 3.0);
}

RelayResult search(ElevationProviding& terrain, const CBSetup& relay = relaySetup) {
    return computeRelay(HeatMapCalculator(testing::workerCount()), end(base, stationA, relay),
                        end(mobile, stationB, relay), terrain);
}

TEST(RelayCalculator, TwoStationsBehindARidgeAreJoinedFromItsCrest) {
    testing::FunctionElevation terrain = ridge();
    // The direct path is blocked: B's post lies in A's shadow.
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    const HeatMapResult direct = HeatMapCalculator(testing::workerCount())
                                     .compute(base, base.siteParameters(stationA, 20.0, 1.5, 2.15), inputs, terrain);
    const auto atB = direct.raster.pixelAt(stationB);
    ASSERT_TRUE(atB);
    EXPECT_FALSE(direct.raster.level(atB->first, atB->second) >= CBBands::marginal().minimumScore);

    const RelayResult result = search(terrain);
    ASSERT_TRUE(result.map.best);
    const RelaySpot& best = *result.map.best;
    const double postMeters = result.map.grid.spacingMeters();
    EXPECT_LT(std::abs(eastMeters(best.location, crest)), 1.5 * postMeters) << best.location;
    EXPECT_LT(GeoMath::distanceMeters(best.location, crest), 2.0 * postMeters) << best.location;
    EXPECT_GE(best.weakestDbm(), CBBands::marginal().minimumScore);
    // Down in either valley no relay sees over the ridge to the other side.
    for (const GeoCoordinate& valley :
         {GeoMath::destination(stationA, 90.0, 5000.0), GeoMath::destination(stationB, 270.0, 5000.0)}) {
        const int row = static_cast<int>(std::lround(result.map.grid.northIndex - valley.latitude / result.map.grid.spacingDegrees));
        const int column = static_cast<int>(std::lround(valley.longitude / result.map.grid.spacingDegrees - result.map.grid.westIndex));
        ASSERT_TRUE(row >= 0 && row < result.map.grid.rows && column >= 0 && column < result.map.grid.columns);
        EXPECT_TRUE(std::isnan(result.map.weakestDbm[static_cast<std::size_t>(row) * result.map.grid.columns + column]));
    }
}

// Each station's own heat map toward the relay, made by hand: the relay's mast
// and gain at the receiving end, its power talking back.
HeatMapResult towardRelay(const CBSetup& setup, const GeoCoordinate& at, ElevationProviding& terrain) {
    CBSetup own = setup;
    own.receiverPowerWatts = relaySetup.powerWatts();
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    return HeatMapCalculator(testing::workerCount())
        .compute(own, own.siteParameters(at, 12.0, relaySetup.effectiveHeightMeters(), relaySetup.gainDbi()), inputs,
                 terrain);
}

TEST(RelayCalculator, EveryPostsWeakestIsWhatTheTwoHeatMapsGiveThere) {
    testing::FunctionElevation terrain = ridge();
    const RelayResult result = search(terrain);
    const HeatMapResult fromA = towardRelay(base, stationA, terrain);
    const HeatMapResult fromB = towardRelay(mobile, stationB, terrain);
    ASSERT_TRUE(result.map.best);
    const RelaySpot& best = *result.map.best;
    const auto a = fromA.raster.pixelAt(best.location);
    const auto b = fromB.raster.pixelAt(best.location);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(best.aToRelayDbm, fromA.raster.level(a->first, a->second));
    EXPECT_EQ(best.relayToADbm, fromA.hears.level(a->first, a->second));
    EXPECT_EQ(best.bToRelayDbm, fromB.raster.level(b->first, b->second));
    EXPECT_EQ(best.relayToBDbm, fromB.hears.level(b->first, b->second));

    int joined = 0;
    const HeatMapGrid& grid = result.map.grid;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const GeoCoordinate at = grid.centre(row, column);
            const auto pa = fromA.raster.pixelAt(at);
            const auto pb = fromB.raster.pixelAt(at);
            ASSERT_TRUE(pa && pb);
            const float levels[] = {fromA.raster.level(pa->first, pa->second), fromA.hears.level(pa->first, pa->second),
                                    fromB.raster.level(pb->first, pb->second), fromB.hears.level(pb->first, pb->second)};
            // No signal in any direction: no link.
            float weakest = levels[0];
            for (const float level : levels) weakest = std::isnan(level) || std::isnan(weakest) ? NAN : std::min(weakest, level);
            const float shown = result.map.weakestDbm[static_cast<std::size_t>(row) * grid.columns + column];
            if (weakest >= CBBands::marginal().minimumScore) {
                ++joined;
                EXPECT_EQ(shown, weakest) << at;
                EXPECT_LE(shown, best.weakestDbm());
            } else {
                EXPECT_TRUE(std::isnan(shown)) << at;
            }
        }
    }
    EXPECT_GT(joined, 0);
}

TEST(RelayCalculator, ARidgeNoRelaySeesOverJoinsNothing) {
    // A 3 km wall at the crest: a relay on it is hidden from both valleys by its own slopes' height.
    testing::FunctionElevation wall([](const GeoCoordinate& at) {
        return std::abs(eastMeters(at, crest)) < 300.0 ? 3000.0 : 0.0;
    });
    const RelayResult result = search(wall, station(CBSetupCategory::base, 5.0, 4.0, 0.0));
    EXPECT_FALSE(result.map.best);
    EXPECT_TRUE(std::all_of(result.map.weakestDbm.begin(), result.map.weakestDbm.end(),
                            [](float level) { return std::isnan(level); }));
}

TEST(RelayCalculator, StationsWithoutASharedPostAreRefused) {
    testing::FunctionElevation flat([](const GeoCoordinate&) { return 0.0; });
    const GeoCoordinate far = GeoMath::destination(stationA, 90.0, 60000.0);
    EXPECT_THROW(computeRelay(HeatMapCalculator(testing::workerCount()), end(base, stationA, relaySetup),
                              end(mobile, far, relaySetup), flat),
                 HeatMapError);
}

TEST(RelayCalculator, SpotLineGivesEachDirectionsReading) {
    const RelaySpot spot{stationA, 0, 0, -92.0f, -84.0f, std::nanf(""), -60.0f};
    EXPECT_EQ(Relay::spotLine(spot), "A → relay S5 (-92.0 dBm), relay → A S7 (-84.0 dBm), B → relay no signal, "
                                     "relay → B S9+13 dB (-60.0 dBm)");
    EXPECT_TRUE(std::isnan(spot.weakestDbm()));
}

}  // namespace
}  // namespace kestrova
