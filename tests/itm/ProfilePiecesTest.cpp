// The profile pieces of the model, each on small profiles whose answer is
// known: the ground line, the horizons, the terrain irregularity Δh, the
// height the refractivity is taken at and the effective heights.
#include "itm/HorizonSearch.h"
#include "itm/LeastSquaresLine.h"
#include "itm/PathGeometry.h"
#include "itm/PropagationConstants.h"
#include "itm/TerrainIrregularity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::itm {
namespace {

constexpr double curvature = 1.0 / 8.5e6;  // a 4/3 earth

std::vector<double> sampled(int intervals, const std::function<double(int)>& height) {
    std::vector<double> heights;
    for (int i = 0; i <= intervals; ++i) heights.push_back(height(i));
    return heights;
}

struct LineCase {
    const char* name;
    std::vector<double> heights;  // at 100 m intervals
    double fromMeters, toMeters;
    double expectedStart, expectedEnd;
};

TEST(ItmLeastSquaresLine, FitsTheStretchAskedFor) {
    const std::vector<LineCase> cases{
        {"a straight slope is its own line", sampled(10, [](int i) { return 100.0 + 2.0 * i; }), 0.0, 1000.0, 100.0,
         120.0},
        {"samples outside the stretch do not count",
         sampled(10, [](int i) { return i < 2 || i > 8 ? 500.0 : 100.0 + 2.0 * i; }), 200.0, 800.0, 100.0, 120.0},
        // Trapezoid weights: the end samples count half.
        {"a symmetric V gives a level line at its trapezoid mean",
         sampled(10, [](int i) { return 10.0 * std::abs(i - 5); }), 0.0, 1000.0, 25.0, 25.0},
        {"a stretch under one interval widens to one sample each way",
         sampled(10, [](int i) { return 10.0 * std::abs(i - 5); }), 500.0, 500.0, 5.0, 5.0},
    };
    for (const auto& c : cases) {
        const auto line = LeastSquaresLine::fitLine({c.heights, 100.0}, c.fromMeters, c.toMeters);
        EXPECT_NEAR(line.startElevationMeters, c.expectedStart, 1e-9) << c.name;
        EXPECT_NEAR(line.endElevationMeters, c.expectedEnd, 1e-9) << c.name;
    }
}

// The elevation angle, above the local horizontal, of a point `height`
// metres up and `distance` away, seen from `eye`, over the curved earth.
double elevationAngle(double eye, double height, double distance) {
    return (height - eye) / distance - 0.5 * curvature * distance;
}

struct HorizonCase {
    const char* name;
    std::vector<double> heights;  // at 1 km intervals, antennas 10 m up
    int transmitterHorizon, receiverHorizon;  // sample indices
};

TEST(ItmHorizonSearch, FindsTheHighestElevationAngleFromEachEnd) {
    auto flatWith = [](std::vector<std::pair<int, double>> bumps) {
        std::vector<double> heights(11, 100.0);
        for (auto [index, height] : bumps) heights[static_cast<std::size_t>(index)] = height;
        return heights;
    };
    const std::vector<HorizonCase> cases{
        {"flat ground: each antenna sees the other", flatWith({}), 10, 0},
        {"one hill is both horizons", flatWith({{5, 400.0}}), 5, 5},
        {"two hills: each antenna's own", flatWith({{3, 300.0}, {7, 300.0}}), 3, 7},
        {"a bump under the ray stays hidden", flatWith({{5, 105.0}}), 10, 0},
        // Over the curved earth the ray sags 1.5 m at mid-path: 109 m rises into it.
        {"a bump just under the straight ray blocks the curved one", flatWith({{5, 109.0}}), 5, 5},
    };
    for (const auto& c : cases) {
        const ItmProfile profile{c.heights, 1000.0};
        const auto horizons = HorizonSearch::findHorizons(profile, 10.0, 10.0, curvature);
        const double transmitterEye = c.heights.front() + 10.0;
        const double receiverEye = c.heights.back() + 10.0;
        const double toTransmitterHorizon = 1000.0 * c.transmitterHorizon;
        const double toReceiverHorizon = 1000.0 * (10 - c.receiverHorizon);
        // When the other antenna is the horizon, its antenna top is what is seen.
        const double transmitterSees =
            c.transmitterHorizon == 10 ? receiverEye : c.heights[static_cast<std::size_t>(c.transmitterHorizon)];
        const double receiverSees =
            c.receiverHorizon == 0 ? transmitterEye : c.heights[static_cast<std::size_t>(c.receiverHorizon)];
        EXPECT_DOUBLE_EQ(horizons.distancesMeters[0], toTransmitterHorizon) << c.name;
        EXPECT_DOUBLE_EQ(horizons.distancesMeters[1], toReceiverHorizon) << c.name;
        EXPECT_NEAR(horizons.anglesRadians[0], elevationAngle(transmitterEye, transmitterSees, toTransmitterHorizon),
                    1e-12)
            << c.name;
        EXPECT_NEAR(horizons.anglesRadians[1], elevationAngle(receiverEye, receiverSees, toReceiverHorizon), 1e-12)
            << c.name;
    }
}

// A triangle wave ±10 m about a slope: its heights spread evenly over 20 m,
// so their interdecile range is 16 m.
double triangleWave(int i) {
    const int phase = i % 4;
    const double wave = phase == 0 ? 0.0 : phase == 1 ? 10.0 : phase == 2 ? 0.0 : -10.0;
    return 300.0 + 0.5 * i + wave;
}

struct IrregularityCase {
    const char* name;
    double intervalMeters;
    std::function<double(int)> height;  // 400 intervals
    double fromMeters, toMeters;
    double expectedMeters, toleranceMeters;
};

TEST(ItmTerrainIrregularity, IsTheInterdecileRangeAboutTheTrendScaledToALongPath) {
    const std::vector<IrregularityCase> cases{
        {"a uniform slope is perfectly regular", 100.0, [](int i) { return 100.0 + 3.0 * i; }, 0.0, 40e3, 0.0, 1e-9},
        // Over 400 km the scaling to an unlimited path is negligible.
        {"a 400 km triangle wave", 1000.0, triangleWave, 0.0, 400e3, 16.0, 0.8},
        // Over 40 km a stretch shows 1 - 0.8 e^(-40/50) of the full range.
        {"a 40 km triangle wave", 100.0, triangleWave, 0.0, 40e3, 16.0 / (1.0 - 0.8 * std::exp(-0.8)), 1.25},
        {"a stretch under two intervals", 100.0, triangleWave, 1000.0, 1150.0, 0.0, 0.0},
        // Two intervals are enough: 35 samples 10/17 m apart in height over a
        // 10 m tent, its trend level; the 4th highest is its peak less 20/17 m,
        // the 4th lowest its foot plus 10/17 m.
        {"a tent over exactly two intervals", 100.0, [](int i) { return i == 11 ? 10.0 : 0.0; }, 1000.0, 1200.0,
         (10.0 - 30.0 / 17.0) / (1.0 - 0.8 * std::exp(-200.0 / 50e3)), 1e-9},
    };
    for (const auto& c : cases) {
        const auto heights = sampled(400, c.height);
        EXPECT_NEAR(TerrainIrregularity::irregularityMeters({heights, c.intervalMeters}, c.fromMeters, c.toMeters),
                    c.expectedMeters, c.toleranceMeters)
            << c.name;
    }
}

TEST(ItmSystemElevation, AveragesTheMiddleEightyPercent) {
    // 20 intervals: the two samples at each end are left out.
    const auto highEnds = sampled(20, [](int i) { return i < 2 || i > 18 ? 1000.0 : 100.0; });
    EXPECT_DOUBLE_EQ(PropagationConstants::systemElevationMeters({highEnds, 90.0}), 100.0);
    // Under ten intervals a tenth is no whole sample: all count.
    const auto short9 = sampled(9, [](int i) { return i == 0 ? 1000.0 : 0.0; });
    EXPECT_DOUBLE_EQ(PropagationConstants::systemElevationMeters({short9, 90.0}), 100.0);
}

TEST(ItmPathGeometry, LineOfSightOverFlatGroundUsesTheSmoothEarthHorizons) {
    const std::vector<double> flat(51, 100.0);  // 5 km
    const auto geometry = PathGeometry::analysePath({flat, 100.0}, 10.0, 2.0, curvature);
    EXPECT_DOUBLE_EQ(geometry.terrainIrregularityMeters, 0.0);
    const double heights[2] = {10.0, 2.0};
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_NEAR(geometry.effectiveHeightsMeters[j], heights[j], 1e-9);
        // The horizon of a height h over an earth of radius a: √(2ha) away, √(2h/a) below the horizontal.
        EXPECT_NEAR(geometry.horizonDistancesMeters[j], std::sqrt(2.0 * heights[j] / curvature), 1e-6);
        EXPECT_NEAR(geometry.horizonAnglesRadians[j], -std::sqrt(2.0 * heights[j] * curvature), 1e-12);
    }
}

TEST(ItmPathGeometry, AnAntennaOnAHillStandsHigherThanItsMast) {
    // 60 km: the transmitter on a hill falling 200 m over its first 2 km,
    // a ridge at 30 km, the receiver on flat ground.
    const auto heights = sampled(600, [](int i) {
        if (i <= 20) return 200.0 - 10.0 * i;
        return std::abs(i - 300) < 10 ? 300.0 : 0.0;
    });
    const auto geometry = PathGeometry::analysePath({heights, 100.0}, 10.0, 2.0, curvature);
    EXPECT_NEAR(geometry.horizonDistancesMeters[0], 29.1e3, 1.0);  // the ridge's near edge
    EXPECT_GT(geometry.effectiveHeightsMeters[0], 100.0);
    EXPECT_DOUBLE_EQ(geometry.effectiveHeightsMeters[1], 2.0);
}

TEST(ItmPathGeometry, ALineOfSightPathKeepsItsHorizonsAtLeastAsFarAsThePath) {
    // A wide bowl, steeper than the earth's curve so the antennas see each
    // other, yet shallow enough that the rough-earth horizons from the
    // antennas' effective heights fall short: the heights are raised to meet.
    const double distance = 100e3;
    const auto heights = sampled(200, [&](int i) {
        const double x = 500.0 * i - 0.5 * distance;
        return 7e-8 * x * x;
    });
    const auto geometry = PathGeometry::analysePath({heights, 500.0}, 10.0, 10.0, curvature);
    const double reach = geometry.horizonDistancesMeters[0] + geometry.horizonDistancesMeters[1];
    EXPECT_GE(reach, distance * (1.0 - 1e-12));
    EXPECT_LT(reach, 1.5 * distance);
    // The bowl's ends stand 117 m above its ground line; raised, they stand higher.
    EXPECT_GT(geometry.effectiveHeightsMeters[0], 10.0 + 117.0);
    EXPECT_NEAR(geometry.effectiveHeightsMeters[0], geometry.effectiveHeightsMeters[1], 1e-6);
}

}  // namespace
}  // namespace kestrova::itm
