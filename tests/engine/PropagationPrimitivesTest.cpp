#include "engine/FreeSpacePathLoss.h"
#include "engine/FresnelZone.h"
#include "engine/KnifeEdgeDiffraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

constexpr double nanInput = std::numeric_limits<double>::quiet_NaN();

TEST(FreeSpacePathLoss, LossAndWavelength) {
    struct Case {
        double meters, mhz, db, tolerance;
    };
    const Case cases[] = {
        {10000, 27, 81.07, 0.01},
        {1000, 1000, 60 + 32.44, 1e-12},
        {1, 27, 1.07, 0.01},
        {0, 27, 1.07, 0.01},     // clamped to 1 m
        {-500, 27, 1.07, 0.01},  // clamped to 1 m
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.meters) + " m at " + std::to_string(c.mhz) + " MHz");
        EXPECT_NEAR(FreeSpacePathLoss::lossDb(c.meters, c.mhz), c.db, c.tolerance);
    }
    EXPECT_EQ(FreeSpacePathLoss::lossDb(0, 27), FreeSpacePathLoss::lossDb(1, 27));
    EXPECT_EQ(FreeSpacePathLoss::lossDb(1000, 0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(FreeSpacePathLoss::lossDb(1000, -27)));

    EXPECT_NEAR(FreeSpacePathLoss::wavelengthMeters(27.185), 11.028, 1e-3);
    EXPECT_DOUBLE_EQ(FreeSpacePathLoss::wavelengthMeters(299.792458), 1.0);
}

TEST(FresnelZone, FirstZoneRadius) {
    EXPECT_NEAR(FresnelZone::firstZoneRadiusMeters(5000, 5000, 27.185), 166.0, 0.1);
    EXPECT_EQ(FresnelZone::firstZoneRadiusMeters(0, 0, 27.185), 0.0);
    EXPECT_EQ(FresnelZone::firstZoneRadiusMeters(0, 10000, 27.185), 0.0);
    EXPECT_EQ(FresnelZone::firstZoneRadiusMeters(-5, 2, 27.185), 0.0);
    // Symmetric in the two distances.
    EXPECT_DOUBLE_EQ(FresnelZone::firstZoneRadiusMeters(2000, 8000, 27.185),
                     FresnelZone::firstZoneRadiusMeters(8000, 2000, 27.185));
}

TEST(KnifeEdgeDiffraction, DegenerateGeometryGivesTheNoLossParameter) {
    struct Case {
        const char* name;
        double d1, d2, wavelength;
    };
    const Case cases[] = {
        {"d1 zero", 0, 5000, 11}, {"d2 zero", 5000, 0, 11}, {"wavelength zero", 5000, 5000, 0},
        {"d1 negative", -1, 5000, 11}, {"NaN distance", nanInput, 5000, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (double height : {-50.0, 0.0, 50.0}) {
            const double v = KnifeEdgeDiffraction::diffractionParameter(height, c.d1, c.d2, c.wavelength);
            EXPECT_EQ(v, -10.0);
            EXPECT_EQ(KnifeEdgeDiffraction::diffractionLossDb(v), 0.0);
        }
    }
    // sqrt(2 * 10000 / (11 * 5000 * 5000)) * 20
    EXPECT_NEAR(KnifeEdgeDiffraction::diffractionParameter(20, 5000, 5000, 11), 0.1706, 1e-4);
    EXPECT_EQ(KnifeEdgeDiffraction::diffractionParameter(0, 5000, 5000, 11), 0.0);
}

TEST(KnifeEdgeDiffraction, LossAroundTheBreakpoint) {
    struct Case {
        double v, db, tolerance;
    };
    const Case cases[] = {
        {0, 6.03, 0.01}, {1, 13.9, 0.05}, {-0.5, 1.96, 0.01}, {-0.78, 0, 0},
        {-10, 0, 0}, {-0.7799, 0.0, 0.01}, {3, 22.42, 0.01}, {nanInput, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        const double loss = KnifeEdgeDiffraction::diffractionLossDb(c.v);
        EXPECT_NEAR(loss, c.db, c.tolerance);
        EXPECT_GE(loss, 0.0);
    }
}

}  // namespace
}  // namespace kestrova
