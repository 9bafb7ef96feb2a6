#include "cb/CBLineOfSightModel.h"
#include "cb/CBRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

constexpr double channel19MHz = 27.185;

TEST(CBRangeTest, RadioHorizon) {
    struct Row {
        double transmitterMeters;
        double receiverMeters;
        double km;
        double tolerance;
    };
    const Row rows[] = {
        {10, 2, 18.86, 0.005},
        {0, 0, 0.0, 0.0},
        {-5, 0, 0.0, 0.0},
        {10, -3, 13.03, 0.005},  // a negative height adds nothing
        {0, 10, 13.03, 0.005},
        {1.524 + 1.739392, 1.5, 12.49, 0.005},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.transmitterMeters << " m / " << row.receiverMeters << " m");
        EXPECT_NEAR(CBRange::radioHorizonKm(row.transmitterMeters, row.receiverMeters), row.km, row.tolerance);
    }
    EXPECT_DOUBLE_EQ(CBRange::radioHorizonKm(10, -3), CBRange::radioHorizonKm(10, 0));
}

TEST(CBRangeTest, LossIsFreeSpaceNearTheAntennasAndPlaneEarthBeyond) {
    // 3.26 m and 1.5 m: the crossover lies between 3 and 5 m.
    const double ht = 3.263392;
    const double hr = 1.5;
    const double atOneMeter = 20.0 * std::log10(channel19MHz) - 60.0 + 32.44;
    EXPECT_NEAR(CBRange::flatGroundLossDb(1.0, channel19MHz, ht, hr), atOneMeter, 1e-9);
    EXPECT_EQ(CBRange::flatGroundLossDb(0.0, channel19MHz, ht, hr),
              CBRange::flatGroundLossDb(1.0, channel19MHz, ht, hr));
    EXPECT_NEAR(CBRange::flatGroundLossDb(3.0, channel19MHz, ht, hr), 10.669, 0.001);
    const double planeEarth10km = 160.0 - 20.0 * std::log10(ht) - 20.0 * std::log10(hr);
    EXPECT_NEAR(CBRange::flatGroundLossDb(10000.0, channel19MHz, ht, hr), planeEarth10km, 1e-9);
    // Ten times the distance costs 40 dB in the plane-earth region.
    EXPECT_NEAR(CBRange::flatGroundLossDb(100000.0, channel19MHz, ht, hr) - planeEarth10km, 40.0, 1e-9);
    // Heights below 0.5 m count as 0.5 m.
    EXPECT_EQ(CBRange::flatGroundLossDb(10000.0, channel19MHz, 0.1, -2.0),
              CBRange::flatGroundLossDb(10000.0, channel19MHz, 0.5, 0.5));
}

TEST(CBRangeTest, PlaneEarthHeightsAreFlooredAtHalfAMetre) {
    struct Row {
        double transmitterMeters;
        double receiverMeters;
        double lossDb;  // 160 dB at 10 km, less 20 log10 of each (floored) height
    };
    const Row rows[] = {
        {0.5, 0.5, 160.0 + 2.0 * 6.020599913279624},
        {0.1, -2.0, 160.0 + 2.0 * 6.020599913279624},
        {0.0, 1.0, 160.0 + 6.020599913279624},
        {0.55, 1.0, 160.0 - 20.0 * std::log10(0.55)},  // just above the floor: used as it is
        {10.0, 0.2, 160.0 - 20.0 + 6.020599913279624},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.transmitterMeters << " m / " << row.receiverMeters << " m");
        EXPECT_NEAR(CBRange::flatGroundLossDb(10000.0, channel19MHz, row.transmitterMeters, row.receiverMeters),
                    row.lossDb, 1e-9);
    }
}

TEST(CBRangeTest, ReceivedPowerAtZeroDistanceUsesFreeSpaceAtOneMeter) {
    const double atZero = CBLineOfSightModel::receivedDbm(36.0, 0.0, 0.0, channel19MHz, 3.0, 1.5);
    EXPECT_TRUE(std::isfinite(atZero));
    EXPECT_EQ(atZero, CBLineOfSightModel::receivedDbm(36.0, 0.0, 1.0, channel19MHz, 3.0, 1.5));
    EXPECT_EQ(CBLineOfSightModel::receivedDbm(36.0, 2.0, 5000.0, channel19MHz, 3.0, 1.5),
              38.0 - CBRange::flatGroundLossDb(5000.0, channel19MHz, 3.0, 1.5));
}

TEST(CBRangeTest, FlatGroundRangeSolvesForTheThreshold) {
    const double eirp = 10.0 * std::log10(4000.0);
    const double ht = 1.524 + 1.739392;
    const double hr = 1.5;
    for (double threshold : {-73.0, -91.0, -109.0, -60.0}) {
        SCOPED_TRACE(threshold);
        const double km = CBRange::flatGroundRangeKm(eirp, 0.0, channel19MHz, ht, hr, threshold);
        ASSERT_GT(km, 0.0);
        ASSERT_LT(km, CBRange::radioHorizonKm(ht, hr));
        // The bisection settles on the last distance that still meets the threshold.
        const double meters = km * 1000.0;
        EXPECT_GE(CBLineOfSightModel::receivedDbm(eirp, 0.0, meters, channel19MHz, ht, hr), threshold);
        EXPECT_LT(CBLineOfSightModel::receivedDbm(eirp, 0.0, meters + 1e-6, channel19MHz, ht, hr), threshold);
    }
}

TEST(CBRangeTest, FlatGroundRangeEnds) {
    const double eirp = 36.0;
    const double ht = 10.0;
    const double hr = 2.0;
    const double atOneMeter = CBLineOfSightModel::receivedDbm(eirp, 0.0, 1.0, channel19MHz, ht, hr);
    // Not even 1 m meets the threshold.
    EXPECT_EQ(CBRange::flatGroundRangeKm(eirp, 0.0, channel19MHz, ht, hr, atOneMeter + 0.01), 0.0);
    // Everything does: capped at the radio horizon.
    EXPECT_EQ(CBRange::flatGroundRangeKm(eirp, 0.0, channel19MHz, ht, hr, -1000.0),
              CBRange::radioHorizonKm(ht, hr));
    // A threshold the bisection can reach beyond the horizon is capped too.
    EXPECT_EQ(CBRange::flatGroundRangeKm(eirp, 0.0, channel19MHz, ht, hr, -150.0), CBRange::radioHorizonKm(ht, hr));
    // A non-number never meets the threshold.
    EXPECT_EQ(CBRange::flatGroundRangeKm(std::numeric_limits<double>::quiet_NaN(), 0.0, channel19MHz, ht, hr, -91.0),
              0.0);
    EXPECT_EQ(CBRange::flatGroundRangeKm(eirp, 0.0, channel19MHz, ht, hr, std::numeric_limits<double>::quiet_NaN()),
              0.0);
}

}  // namespace
}  // namespace kestrova
