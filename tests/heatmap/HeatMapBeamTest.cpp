#include "heatmap/HeatMapCalculator.h"

#include "cb/CBChannels.h"
#include "cb/CBShippedBeams.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

const GeoCoordinate beamStation{36.5, -118.5};

// A shipped beam on a 10 m mast, its front turned to `headingDegrees`.
CBSetup beamSetup(const CBShippedBeams::Beam& beam, double headingDegrees) {
    CBSetup setup(CBSetupCategory::base, beam.antenna, CBGainBasis::realisticEstimate, 10.0, 4.0,
                  CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
    setup.pattern = beam.pattern;
    setup.beamHeadingDegrees = headingDegrees;
    return setup;
}

HeatMapRaster heatMap(const CBSetup& setup) {
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    testing::FlatElevation ground(50.0);
    return HeatMapCalculator(testing::workerCount())
        .compute(setup, setup.siteParameters(beamStation, 8.0, 2.0, 0.0), inputs, ground)
        .raster;
}

// The level of the pixel nearest to `at`.
float levelNear(const HeatMapRaster& raster, const GeoCoordinate& at) {
    float level = std::numeric_limits<float>::quiet_NaN();
    double nearest = std::numeric_limits<double>::infinity();
    for (int row = 0; row < raster.grid.rows; ++row) {
        for (int column = 0; column < raster.grid.columns; ++column) {
            const double distance = GeoMath::distanceMeters(at, raster.grid.centre(row, column));
            if (distance < nearest) {
                nearest = distance;
                level = raster.level(row, column);
            }
        }
    }
    return level;
}

TEST(HeatMapBeam, OverFlatGroundTheFrontOutdoesTheBackByTheFrontToBackRatio) {
    for (const auto& beam : CBShippedBeams::all()) {
        SCOPED_TRACE(beam.antenna.id);
        const double heading = 60.0;
        const HeatMapRaster beamed = heatMap(beamSetup(beam, heading));
        CBSetup omni = beamSetup(beam, heading);
        omni.pattern.reset();
        const HeatMapRaster plain = heatMap(omni);
        for (const double meters : {2000.0, 5000.0}) {
            SCOPED_TRACE(meters);
            const GeoCoordinate front = GeoMath::destination(beamStation, heading, meters);
            const GeoCoordinate back = GeoMath::destination(beamStation, heading + 180.0, meters);
            // Against the same beamStation without its pattern, which cancels the distance to each pixel.
            const double frontGain = levelNear(beamed, front) - levelNear(plain, front);
            const double backGain = levelNear(beamed, back) - levelNear(plain, back);
            EXPECT_NEAR(frontGain - backGain, beam.pattern.frontToBackDb(), 0.05);
            // Sideways the beam is between the two.
            const GeoCoordinate side = GeoMath::destination(beamStation, heading + 90.0, meters);
            const double sideGain = levelNear(beamed, side) - levelNear(plain, side);
            EXPECT_LT(sideGain, frontGain);
            EXPECT_GT(sideGain, backGain);
        }
        EXPECT_GT(beam.pattern.frontToBackDb(), 10.0);
    }
}

}  // namespace
}  // namespace kestrova
