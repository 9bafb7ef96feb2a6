#include "heatmap/HeatMapCalculator.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBLineOfSightModel.h"
#include "cb/CBRange.h"
#include "geodesy/GeoMath.h"
#include "heatmap/CBRayScorer.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

using testing::FlatElevation;
using testing::FunctionElevation;

const GeoCoordinate baseStation{36.5, -118.5};

// A base station on a 10 m mast with a vertical dipole: omnidirectional.
CBSetup baseSetup() {
    return CBSetup(CBSetupCategory::base, CBAntennaCatalog::verticalDipole(), CBGainBasis::realisticEstimate, 10.0,
                   4.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
}

HeatMapInputs threeArcSeconds() {
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    return inputs;
}

// Calls `check(row, column, distanceMeters, level)` for every pixel.
template <typename Check>
void forEachPixel(const HeatMapRaster& raster, Check check) {
    for (int row = 0; row < raster.grid.rows; ++row) {
        for (int column = 0; column < raster.grid.columns; ++column) {
            check(row, column, GeoMath::distanceMeters(raster.station, raster.grid.centre(row, column)),
                  raster.level(row, column));
        }
    }
}

TEST(HeatMapComputation, OverFlatGroundTheLevelDependsOnDistanceAloneAndNothingLiesOutsideTheDisc) {
    const CBSetup setup = baseSetup();
    const SiteParameters site = setup.siteParameters(baseStation, 10.0, 2.0, 0.0);
    FlatElevation ground(120.0);
    const HeatMapResult result =
        HeatMapCalculator(testing::workerCount()).compute(setup, site, threeArcSeconds(), ground);
    // Well inside the radio horizon (about 19 km for 10.9 m and 2 m antennas): every pixel in sight.
    int levels = 0;
    forEachPixel(result.raster, [&](int row, int column, double distance, float level) {
        if (std::abs(distance - 10000.0) < 1.0) return;  // on the edge either way
        ASSERT_EQ(result.raster.covered(row, column), distance < 10000.0) << row << ", " << column;
        if (distance > 10000.0) {
            ASSERT_TRUE(std::isnan(level)) << "no data outside the disc: " << row << ", " << column;
            return;
        }
        const double expected = CBLineOfSightModel::receivedDbm(
            setup.eirpDbm(), site.receiverAntennaGainDbi, distance, site.frequencyMHz,
            site.antennaHeightAboveGroundMeters, site.receiverHeightAboveGroundMeters);
        ASSERT_NEAR(level, distance > 1.0 ? expected : setup.eirpDbm() + site.receiverAntennaGainDbi, 0.01)
            << row << ", " << column << " at " << distance << " m";
        ++levels;
    });
    EXPECT_GT(levels, 40000);
    EXPECT_TRUE(result.gridNotice.empty());
    EXPECT_EQ(result.terrain.cellCount, 1u);
}

TEST(HeatMapComputation, ARidgeCastsAShadowBehindItAndNowhereElse) {
    // A 150 m ridge 3 km east of the station, 2 km long north to south, on flat ground.
    const double ridgeLongitude = GeoMath::destination(baseStation, 90.0, 3000.0).longitude;
    const double ridgeHalfLength = GeoMath::radiansToDegrees(1000.0 / GeoMath::earthRadiusMeters);
    FunctionElevation ground([&](const GeoCoordinate& at) {
        const double across = (at.longitude - ridgeLongitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
        const bool along = std::abs(at.latitude - baseStation.latitude) <= ridgeHalfLength;
        return along && std::abs(across) < 150.0 ? 150.0 : 0.0;
    });
    const CBSetup setup = baseSetup();
    const SiteParameters site = setup.siteParameters(baseStation, 8.0, 2.0, 0.0);
    const HeatMapResult result =
        HeatMapCalculator(testing::workerCount()).compute(setup, site, threeArcSeconds(), ground);

    int shadowed = 0;
    forEachPixel(result.raster, [&](int row, int column, double distance, float level) {
        if (!(distance < 7900.0) || distance < 100.0) return;
        const double bearing = GeoMath::initialBearingDegrees(baseStation, result.raster.grid.centre(row, column));
        const double east = distance * std::sin(GeoMath::degreesToRadians(bearing));
        const double north = distance * std::cos(GeoMath::degreesToRadians(bearing));
        // Behind the ridge and well within its angle (it spans ±18° from the station).
        const bool behind = east > 3400.0 && std::abs(north) < 0.25 * east;
        // In front of it, or clear of its ends.
        const bool clear = east < 2700.0 || std::abs(north) > 0.45 * std::abs(east) + 200.0;
        if (behind) {
            EXPECT_TRUE(std::isnan(level)) << "lit behind the ridge: " << east << " m east, " << north << " m north";
            ++shadowed;
        }
        if (clear) {
            EXPECT_FALSE(std::isnan(level)) << "dark in the open: " << east << " m east, " << north << " m north";
        }
    });
    EXPECT_GT(shadowed, 1000);
}

TEST(HeatMapComputation, AGridOverTheCapSkipsPostsAndSaysSo) {
    const CBSetup setup = baseSetup();
    const SiteParameters site = setup.siteParameters(baseStation, 10.0, 2.0, 0.0);
    HeatMapInputs inputs = threeArcSeconds();
    inputs.maximumGridSide = 64;
    FlatElevation ground(0.0);
    const HeatMapResult result = HeatMapCalculator(testing::workerCount()).compute(setup, site, inputs, ground);
    EXPECT_LE(std::max(result.raster.grid.rows, result.raster.grid.columns), 64);
    EXPECT_GT(result.raster.grid.coarsening, 1);
    EXPECT_EQ(result.gridNotice, HeatMapGrids::coarseningNotice(result.raster.grid, 64));
    EXPECT_FALSE(result.gridNotice.empty());
    const int centreRow = result.raster.grid.rows / 2;
    EXPECT_FALSE(std::isnan(result.raster.level(centreRow, result.raster.grid.columns / 2 + 5)));
}

TEST(HeatMapComputation, TheTerrainSourcesFailureIsTheRunsAndBadInputIsRefused) {
    const CBSetup setup = baseSetup();
    auto failing = testing::FailingElevation(std::make_shared<FlatElevation>(0.0), [](const GeoCoordinate& at) {
        return at.latitude > 36.55;
    });
    EXPECT_THROW(HeatMapCalculator(testing::workerCount())
                     .compute(setup, setup.siteParameters(baseStation, 10.0, 2.0, 0.0), threeArcSeconds(), failing),
                 testing::FakeElevationFailure);
    FlatElevation ground(0.0);
    for (const double radiusKm : {0.0, -1.0, 1e9, std::nan("")}) {
        EXPECT_THROW(
            HeatMapCalculator(testing::workerCount())
                .compute(setup, setup.siteParameters(baseStation, radiusKm, 2.0, 0.0), threeArcSeconds(), ground),
            HeatMapError)
            << radiusKm;
    }
}

TEST(CBRayScorer, ItsFlatGroundLossIsCBRangesToTheBit) {
    for (const double txHeight : {0.1, 3.0, 10.9}) {
        SiteParameters site;
        site.antennaHeightAboveGroundMeters = txHeight;
        site.receiverHeightAboveGroundMeters = 2.0;
        site.frequencyMHz = 27.185;
        const CBRayScorer scorer(site);
        for (const double distance : {0.0, 0.5, 1.0, 1.5, 30.0, 999.9, 1234.5, 16093.44, 199999.0}) {
            EXPECT_EQ(scorer.flatGroundLossDb(distance), CBRange::flatGroundLossDb(distance, 27.185, txHeight, 2.0))
                << txHeight << " m at " << distance << " m";
        }
    }
}

}  // namespace
}  // namespace kestrova
