#include "session/CoverageArea.h"

#include "geodesy/GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace kestrova {
namespace {

constexpr double pi = GeoMath::pi;
constexpr double radiusKm = GeoMath::earthRadiusMeters / 1000.0;

// Samples at `bearings` reaching `reaches` (metres) for band "a".
CoverageResult fan(const std::vector<double>& bearings, const std::vector<double>& reaches) {
    CoverageResult result;
    for (std::size_t i = 0; i < bearings.size(); ++i) {
        result.bearingSamples.push_back(BearingSample{bearings[i], {{"a", reaches[i]}}});
    }
    return result;
}

std::vector<double> evenBearings(int count) {
    std::vector<double> bearings;
    for (int i = 0; i < count; ++i) bearings.push_back(i * 360.0 / count);
    return bearings;
}

// A spherical cap of angular radius r/R: 2πR²(1 − cos(r/R)), as 4πR² sin²(r/2R).
double capSquareKm(double reachKm) {
    return 4.0 * pi * radiusKm * radiusKm * std::pow(std::sin(reachKm / (2.0 * radiusKm)), 2);
}

TEST(CoverageArea, BandAreasAgainstClosedForms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> oneSpike(72, 0.0);
    oneSpike[10] = 12'000.0;
    std::vector<double> withNaN(72, 8'000.0);
    withNaN[3] = nan;
    struct Case {
        const char* what;
        CoverageResult result;
        double expectedSquareKm;
        double relativeTolerance;
    };
    const Case cases[] = {
        {"the same reach all round is a spherical cap", fan(evenBearings(72), std::vector<double>(72, 16'093.44)),
         capSquareKm(16.09344), 1e-12},
        {"four bearings the same cap", fan(evenBearings(4), std::vector<double>(4, 100'000.0)), capSquareKm(100.0),
         1e-12},
        {"bearings listed anticlockwise cover the same", fan({0.0, 270.0, 180.0, 90.0}, std::vector<double>(4, 5'000.0)),
         capSquareKm(5.0), 1e-12},
        // Two wedges falling linearly from 12 km to 0 over 5°: 2 · Δ · r²/6 in the plane.
        {"one bearing's reach makes two triangles", fan(evenBearings(72), oneSpike),
         2.0 * (5.0 * pi / 180.0) * 12.0 * 12.0 / 6.0, 1e-5},
        {"a boundary that is not a number reaches 0",
         fan(evenBearings(72), withNaN),
         capSquareKm(8.0) - 2.0 * (5.0 * pi / 180.0) * (8.0 * 8.0) / 3.0, 1e-5},
        {"one sample covers nothing", fan({0.0}, {9'000.0}), 0.0, 0.0},
        {"no sample covers nothing", fan({}, {}), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double area = CoverageArea::bandSquareKm(c.result, "a");
        EXPECT_NEAR(area, c.expectedSquareKm, c.expectedSquareKm * c.relativeTolerance);
    }
}

TEST(CoverageArea, ABandNoSampleListsCoversNothing) {
    EXPECT_EQ(CoverageArea::bandSquareKm(fan(evenBearings(72), std::vector<double>(72, 5'000.0)), "b"), 0.0);
}

TEST(CoverageArea, AWedgeIsTheSameEitherWayAndSmoothAcrossEqualReaches) {
    const double step = GeoMath::degreesToRadians(5.0);
    EXPECT_DOUBLE_EQ(CoverageArea::wedgeSquareKm(step, 3'000.0, 9'000.0),
                     CoverageArea::wedgeSquareKm(step, 9'000.0, 3'000.0));
    EXPECT_DOUBLE_EQ(CoverageArea::wedgeSquareKm(-step, 3'000.0, 9'000.0),
                     CoverageArea::wedgeSquareKm(step, 3'000.0, 9'000.0));
    // Where the series hands over to the direct formula, both agree.
    const double equal = CoverageArea::wedgeSquareKm(step, 20'000.0, 20'000.0);
    for (const double apart : {1e-3, 1.0, 12'000.0, 13'000.0}) {
        SCOPED_TRACE(apart);
        const double a = 20'000.0 - apart / 2.0, b = 20'000.0 + apart / 2.0;
        // The plane's ½Δ(a² + ab + b²)/3, shrunk as the cap shrinks a disc.
        const double plane = step / 2.0 * (a * a + a * b + b * b) / 3.0 / 1e6;
        EXPECT_NEAR(CoverageArea::wedgeSquareKm(step, a, b), plane, plane * 2e-6);
        EXPECT_GE(CoverageArea::wedgeSquareKm(step, a, b), equal);
    }
}

}  // namespace
}  // namespace kestrova
