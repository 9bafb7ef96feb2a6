#include "cb/CBLineOfSightModel.h"
#include "cb/CBRange.h"
#include "engine/SimpleLOSModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kestrova {
namespace {

constexpr double channel19MHz = 27.185;

SiteParameters stationOf(double watts, double gainDbi, double receiverGainDbi) {
    return SiteParameters{{45.0, 7.0}, 99.0, gainDbi, watts, 99.0, 10.0, PropagationModelType::simpleLineOfSight,
                          99.0, receiverGainDbi};
}

TerrainProfile profileOf(std::vector<TerrainProfilePoint> points, double ht = 10.0, double hr = 10.0) {
    return TerrainProfile{std::move(points), ht, hr, channel19MHz};
}

TEST(CBLineOfSightModelTest, BlockedPathScoresBelowEveryBand) {
    // The middle ground rises about 11.5 m above the ray: clearance about -6.9.
    const TerrainProfile blocked = profileOf({{0, 0}, {5000, 20}, {10000, 0}});
    ASSERT_NEAR(SimpleLOSModel::clearancePercent(blocked), -6.91, 0.005);
    const CBLineOfSightModel model;
    for (double watts : {4.0, 1000.0, 1e9}) {
        EXPECT_EQ(model.evaluate(blocked, stationOf(watts, 10.0, 10.0)), CBLineOfSightModel::blockedScore);
    }
    EXPECT_EQ(CBLineOfSightModel::blockedScore, -200.0);
}

TEST(CBLineOfSightModelTest, ClearPathScoresFlatGroundPowerWithHeightsAboveLocalGround) {
    // The ray clears by 5 percent of the zone; the ground is 500 m above sea level,
    // which must not count as antenna height.
    const TerrainProfile clear = profileOf({{0, 500}, {5000, 500}, {10000, 500}});
    ASSERT_GE(SimpleLOSModel::clearancePercent(clear), 0.0);
    const CBLineOfSightModel model;
    const double expected = 10.0 * std::log10(4000.0) + 3.0 + 2.0
                            - CBRange::flatGroundLossDb(10000.0, channel19MHz, 10.0, 10.0);
    EXPECT_DOUBLE_EQ(model.evaluate(clear, stationOf(4.0, 3.0, 2.0)), expected);
    EXPECT_DOUBLE_EQ(model.evaluate(clear, stationOf(4.0, 3.0, 2.0)),
                     CBLineOfSightModel::receivedDbm(10.0 * std::log10(4000.0) + 3.0, 2.0, 10000.0, channel19MHz,
                                                     10.0, 10.0));
    // Ten times the power is 10 dB more.
    EXPECT_NEAR(model.evaluate(clear, stationOf(40.0, 3.0, 2.0)) - model.evaluate(clear, stationOf(4.0, 3.0, 2.0)),
                10.0, 1e-9);
}

TEST(CBLineOfSightModelTest, ShortPathsHaveNoPathLoss) {
    const CBLineOfSightModel model;
    const double eirpPlusReceiver = 10.0 * std::log10(4000.0) + 1.0 + 2.0;
    struct Row {
        const char* name;
        TerrainProfile profile;
    };
    const Row rows[] = {
        {"length 0", profileOf({{0, 0}, {0, 300}})},
        {"length 1 m", profileOf({{0, 0}, {0.5, 300}, {1.0, 0}})},
        {"one point", profileOf({{0, 0}})},
        {"empty", profileOf({})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(model.evaluate(row.profile, stationOf(4.0, 1.0, 2.0)), eirpPlusReceiver);
    }
    // The power is not floored on this path: no power gives minus infinity.
    EXPECT_EQ(model.evaluate(profileOf({{0, 0}}), stationOf(0.0, 0.0, 0.0)), -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace kestrova
