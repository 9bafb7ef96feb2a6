#include "geodesy/GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

using namespace GeoMath;

TEST(GeoMath, ConstantsAndAngleConversions) {
    EXPECT_EQ(effectiveEarthRadiusMeters, 8494666.666666666);
    EXPECT_EQ(2.0 * effectiveEarthRadiusMeters, 16989333.333333332);
    EXPECT_EQ(degreesToRadians(180.0), pi);
    EXPECT_EQ(radiansToDegrees(pi), 180.0);
    EXPECT_EQ(degreesToRadians(0.0), 0.0);
}

TEST(GeoMath, DistanceBetweenIdenticalPointsIsExactlyZero) {
    const GeoCoordinate points[] = {{0, 0}, {36.578581, -118.291995}, {-89.9, 179.5}, {90, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::PrintToString(p));
        EXPECT_EQ(distanceMeters(p, p), 0.0);
    }
}

TEST(GeoMath, DistancesAlongMeridiansAndEquator) {
    struct Case {
        GeoCoordinate from, to;
        double meters;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, 111194.93},
        {{0, 0}, {1, 0}, 111194.93},
        {{0, 179.5}, {0, -179.5}, 111194.93},  // across the antimeridian
        {{0, 0}, {0, 180}, 20015086.80},        // half the equator
        {{60, 0}, {60, 1}, 55596.93},           // great circle, a little shorter than the parallel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(distanceMeters(c.from, c.to), c.meters, 0.01);
        EXPECT_NEAR(distanceMeters(c.to, c.from), c.meters, 0.01);
    }
}

TEST(GeoMath, InitialBearingCoversTheCompassInZeroTo360) {
    struct Case {
        GeoCoordinate to;
        double degrees;
    };
    const Case cases[] = {
        {{1, 0}, 0.0},  {{0, 1}, 90.0},   {{-1, 0}, 180.0}, {{0, -1}, 270.0},
        {{1, 1}, 44.9956}, {{1, -1}, 315.0044}, {{-1, -1}, 224.9956},
        {{1, -1e-9}, 360.0 - 1e-9},  // just west of north stays below 360, never negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.to));
        const double bearing = initialBearingDegrees({0, 0}, c.to);
        EXPECT_NEAR(bearing, c.degrees, 1e-4);
        EXPECT_GE(bearing, 0.0);
        EXPECT_LT(bearing, 360.0);
    }
}

TEST(GeoMath, DestinationWithZeroDistanceReturnsTheStartWithNormalisedLongitude) {
    struct Case {
        GeoCoordinate start;
        double bearing;
        GeoCoordinate expected;
    };
    const Case cases[] = {
        {{36.578581, -118.291995}, 0.0, {36.578581, -118.291995}},
        {{-45, 10}, 123.0, {-45, 10}},
        {{0, 180}, 90.0, {0, -180}},
        {{10, -180}, 270.0, {10, -180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.start));
        const auto reached = destination(c.start, c.bearing, 0.0);
        EXPECT_NEAR(reached.latitude, c.expected.latitude, 1e-12);
        EXPECT_NEAR(reached.longitude, c.expected.longitude, 1e-12);
    }
}

TEST(GeoMath, DestinationCrossesTheAntimeridianAndThePoles) {
    const auto east = destination({0, 179}, 90.0, 223000.0);
    EXPECT_NEAR(east.latitude, 0.0, 1e-9);
    EXPECT_NEAR(east.longitude, -178.9945, 1e-3);

    const auto west = destination({0, -179}, 270.0, 223000.0);
    EXPECT_NEAR(west.longitude, 178.9945, 1e-3);

    // Two degrees of arc north from 89 N goes over the pole and down the far meridian.
    const auto overThePole = destination({89, 0}, 0.0, 2.0 * degreesToRadians(1.0) * earthRadiusMeters);
    EXPECT_NEAR(overThePole.latitude, 89.0, 1e-9);
    EXPECT_EQ(overThePole.longitude, -180.0);
}

TEST(GeoMath, DestinationAgreesWithDistanceAndInitialBearing) {
    const GeoCoordinate starts[] = {{0, 0}, {36.578581, -118.291995}, {-33.9, 151.2}, {70, 179.9}};
    const double bearings[] = {0.0, 5.0, 90.0, 135.0, 180.0, 270.0, 355.0};
    const double distances[] = {1.0, 1000.0, 84.03, 119000.0, 1.0e6};
    for (const auto& start : starts) {
        for (double bearing : bearings) {
            for (double meters : distances) {
                SCOPED_TRACE(::testing::PrintToString(start) + " bearing " + std::to_string(bearing) + " for "
                             + std::to_string(meters));
                const auto reached = destination(start, bearing, meters);
                EXPECT_NEAR(distanceMeters(start, reached), meters, 1e-6 * meters + 1e-6);
                const double back = initialBearingDegrees(start, reached);
                const double difference = std::remainder(back - bearing, 360.0);
                EXPECT_NEAR(difference, 0.0, 1e-6);
                EXPECT_GE(reached.longitude, -180.0);
                EXPECT_LT(reached.longitude, 180.0);
            }
        }
    }
}

TEST(GeoMath, EarthBulgeIsZeroAtThePathEndsAndLargestMidPath) {
    EXPECT_NEAR(earthBulgeMeters(10000, 10000), 5.886, 1e-3);
    EXPECT_EQ(earthBulgeMeters(0, 10000), 0.0);
    EXPECT_EQ(earthBulgeMeters(10000, 0), 0.0);
    EXPECT_LT(earthBulgeMeters(5000, 15000), earthBulgeMeters(10000, 10000));
    EXPECT_EQ(earthBulgeMeters(5000, 5000), 5000.0 * 5000.0 / 16989333.333333332);
}

}  // namespace
}  // namespace kestrova
