/*
 * Checks how a terrain profile and a station become a received level in dBm, and that scoring a
 * whole ray at once agrees with scoring its parts one by one. The model takes one of three routes:
 * very short paths get no path loss, blocked paths get a fixed score, and clear paths get the
 * flat-ground loss. The first tests cover these routes separately. The last uses the model as the
 * reference for CBLineOfSightRays, so a change to one's arithmetic must be matched in the other.
 */
#include "cb/CBLineOfSightModel.h"
#include "cb/CBLineOfSightRays.h"
#include "cb/CBRange.h"
#include "engine/SimpleLOSModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestrova {
namespace {

constexpr double losChannel19MHz = 27.185;

// The 99.0 entries are figures that none of the expected scores use, so a model that read them in
// place of the profile's heights would miss the expected level.
SiteParameters stationOf(double watts, double gainDbi, double receiverGainDbi) {
    return SiteParameters{{45.0, 7.0}, 99.0, gainDbi, watts, 99.0, 10.0, PropagationModelType::simpleLineOfSight,
                          99.0, receiverGainDbi};
}

// Both heights are above the local ground at their end of the path, not above sea level.
TerrainProfile profileOf(std::vector<TerrainProfilePoint> points, double ht = 10.0, double hr = 10.0) {
    return TerrainProfile{std::move(points), ht, hr, losChannel19MHz};
}

TEST(CBLineOfSightModelTest, BlockedPathScoresBelowEveryBand) {
    // The middle ground rises about 11.5 m above the ray: clearance about -6.9.
    const TerrainProfile blocked = profileOf({{0, 0}, {5000, 20}, {10000, 0}});
    // Confirms the terrain really blocks the ray before the score is tested: about 11.5 m of
    // obstruction against a Fresnel radius near 166 m gives -6.9 percent.
    ASSERT_NEAR(SimpleLOSModel::clearancePercent(blocked), -6.91, 0.005);
    const CBLineOfSightModel model;
    for (double watts : {4.0, 1000.0, 1e9}) {
        // The score is the same fixed value at 4 W and at 1e9 W, so no amount of power can lift a
        // blocked path into a band.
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
    // Power is converted from watts to milliwatts first: 4 W is 4000 mW, or about 36.02 dBm, and
    // the two gains bring it to 41.02 before the loss is taken off.
    const double expected = 10.0 * std::log10(4000.0) + 3.0 + 2.0
                            - CBRange::flatGroundLossDb(10000.0, losChannel19MHz, 10.0, 10.0);
    EXPECT_DOUBLE_EQ(model.evaluate(clear, stationOf(4.0, 3.0, 2.0)), expected);
    EXPECT_DOUBLE_EQ(model.evaluate(clear, stationOf(4.0, 3.0, 2.0)),
                     CBLineOfSightModel::receivedDbm(10.0 * std::log10(4000.0) + 3.0, 2.0, 10000.0, losChannel19MHz,
                                                     10.0, 10.0));
    // Ten times the power is 10 dB more.
    EXPECT_NEAR(model.evaluate(clear, stationOf(40.0, 3.0, 2.0)) - model.evaluate(clear, stationOf(4.0, 3.0, 2.0)),
                10.0, 1e-9);
}

// The 300 m points would block these paths if clearance were considered, so the length has to be
// checked first. The score is then just 36.02 + 1 + 2, about 39.02 dBm, even for a profile with no
// points.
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

TEST(CBLineOfSightModelTest, RaysScoreEveryPrefixBitForBitAsTheModel) {
    // A fixed seed gives the same terrain on every run with a given standard library, so a failure
    // can be repeated.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> rugged(0.0, 150.0);
    struct Row {
        const char* name;
        TerrainProfile ray;
        std::size_t stride;
        double watts;
    };
    std::vector<TerrainProfilePoint> flat16km, hills, ridge, closeStart;
    // Gives 121 points, the first being the transmitter, and so 120 intervals, which both larger
    // strides, 2 and 4, divide evenly.
    for (int i = 0; i <= 120; ++i) {
        const double d = i * 16093.44 / 120;
        flat16km.push_back({d, 0.0});  // the earth bulge hides the far samples from 1.5 m antennas
        hills.push_back({d, rugged(random)});
        ridge.push_back({d, i == 40 ? 80.0 : 10.0});
        closeStart.push_back({i * 0.4, 0.0});  // the first samples within a metre
    }
    const Row rows[] = {
        {"flat, 16 km, 1.5 m antennas", profileOf(flat16km, 1.5, 1.5), 1, 4.0},
        {"rugged, stride 1", profileOf(hills, 1.5, 1.5), 1, 4.0},
        {"rugged, stride 4", profileOf(hills, 10.0, 1.5), 4, 12.0},
        {"one ridge", profileOf(ridge, 3.0, 1.5), 1, 4.0},
        {"samples within a metre", profileOf(closeStart, 1.5, 1.5), 2, 4.0},
        {"no power", profileOf(hills, 1.5, 1.5), 1, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SiteParameters site = stationOf(row.watts, 3.0, 1.0);
        // One score per stride, none for the transmitter's own point: 120 intervals at stride 4
        // make 30 scores. The span's size tells scoreSamples how many are wanted.
        std::vector<double> scores((row.ray.points.size() - 1) / row.stride);
        CBLineOfSightRays().scoreSamples(row.ray, row.stride, site, scores);
        for (std::size_t n = 1; n <= scores.size(); ++n) {
            SCOPED_TRACE("sample " + std::to_string(n));
            // Sample n lies n strides out, so at stride 4 the thirtieth score is checked against
            // the profile up to point 120.
            const double expected = CBLineOfSightModel().evaluate(row.ray.prefix(n * row.stride), site);
            // Comparing bits is stricter than comparing doubles, which would accept 0.0 for -0.0;
            // it also handles the minus infinity that the row without power can give.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(scores[n - 1]), std::bit_cast<std::uint64_t>(expected));
        }
    }
}

}  // namespace
}  // namespace kestrova
