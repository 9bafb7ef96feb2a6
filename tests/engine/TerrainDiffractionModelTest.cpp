#include "engine/FreeSpacePathLoss.h"
#include "engine/KnifeEdgeDiffraction.h"
#include "engine/TerrainDiffractionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrova {
namespace {

constexpr double frequencyMHz = 27.185;

// 4 W, 0 dBi at both ends: EIRP + receiver gain is 10 log10(4000), about 36.0 dBm.
SiteParameters radio(double watts = 4.0, double gainDbi = 0.0, double receiverGainDbi = 0.0) {
    return SiteParameters{{45.0, 7.0}, 0.0, gainDbi, watts, 0.0, 10.0, PropagationModelType::terrainDiffraction,
                          0.0, receiverGainDbi};
}

TerrainProfile profileOf(const std::vector<double>& grounds, double spacingMeters, double ht = 10.0,
                         double hr = 10.0) {
    TerrainProfile profile{{}, ht, hr, frequencyMHz};
    for (std::size_t i = 0; i < grounds.size(); ++i) {
        profile.points.push_back({static_cast<double>(i) * spacingMeters, grounds[i]});
    }
    return profile;
}

TerrainProfile flatProfile(int count, double lengthMeters) {
    TerrainProfile profile{{}, 10.0, 10.0, frequencyMHz};
    for (int i = 0; i < count; ++i) profile.points.push_back({i * (lengthMeters / (count - 1)), 0.0});
    return profile;
}

TEST(TerrainDiffractionModelTest, ReceivedPower) {
    struct Row {
        std::string name;
        TerrainProfile profile;
        double dbm;
        double tolerance;
    };
    const double eirp = 10.0 * std::log10(4000.0);
    const Row rows[] = {
        {"empty", profileOf({}, 1000.0), eirp, 1e-12},
        {"one point", profileOf({50.0}, 1000.0), eirp, 1e-12},
        {"last distance 1 m", profileOf({0.0, 500.0, 0.0}, 0.5), eirp, 1e-12},
        {"two points over 10 km: free space only", profileOf({0.0, 0.0}, 10000.0), -45.106, 0.001},
        {"120 points of flat ground: bulge below the line", flatProfile(120, 10000.0), -45.106, 0.001},
        {"single ridge 11.5 m above the line", profileOf({0.0, 20.0, 0.0}, 5000.0), -51.986, 0.001},
        {"two ridges", profileOf({0, 0, 60, 0, 40, 0}, 2000.0), -62.391, 0.001},
        // Obstacles four levels deep: the fourth (at 15 km) lies beyond the search depth.
        {"staircase of ridges", profileOf({0, 0, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0, 200, 0, 120, 70, 0}, 1000.0),
         -85.732, 0.001},
    };
    const TerrainDiffractionModel model;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(model.evaluate(row.profile, radio()), row.dbm, row.tolerance);
    }
}

TEST(TerrainDiffractionModelTest, TwoRidgesSplitBetweenMainRidgeAndReceiverSide) {
    const TerrainProfile profile = profileOf({0, 0, 60, 0, 40, 0}, 2000.0);
    const double freeSpace = FreeSpacePathLoss::lossDb(10000.0, frequencyMHz);
    const double totalLoss = 10.0 * std::log10(4000.0) - freeSpace - TerrainDiffractionModel().evaluate(profile, radio());
    EXPECT_NEAR(totalLoss, 17.29, 0.005);

    // The main ridge at 4 km, seen from antenna to antenna (10 m at both ends).
    const double wavelength = FreeSpacePathLoss::wavelengthMeters(frequencyMHz);
    const double mainHeight = 4000.0 * 6000.0 / 16989333.333333332 + 60.0 - 10.0;
    const double mainLoss = KnifeEdgeDiffraction::diffractionLossDb(
        KnifeEdgeDiffraction::diffractionParameter(mainHeight, 4000.0, 6000.0, wavelength));
    EXPECT_NEAR(mainLoss, 9.86, 0.005);
    // The rest comes from the ridge at 8 km on the sub-path from the bare ridge top
    // to the receiving antenna; the transmitter side adds nothing.
    EXPECT_NEAR(totalLoss - mainLoss, 7.43, 0.005);
}

TEST(TerrainDiffractionModelTest, OfTwoEqualObstaclesTheOneNearerTheTransmitterIsTheMainOne) {
    // Ridges at 3 km and 7 km stand equally high above the level line between the
    // antennas (the bulge d1 * d2 is the same); a lower ridge at 9 km makes the
    // two choices give different losses. Raising one ridge by a millimetre settles the
    // choice without changing the losses noticeably.
    auto ridges = [](double nearRidge, double farRidge) {
        return profileOf({0, 0, 0, nearRidge, 0, 0, 0, farRidge, 0, 45, 0}, 1000.0);
    };
    const TerrainDiffractionModel model;
    const double tie = model.evaluate(ridges(50.0, 50.0), radio());
    const double nearIsMain = model.evaluate(ridges(50.001, 50.0), radio());
    const double farIsMain = model.evaluate(ridges(50.0, 50.001), radio());
    ASSERT_GT(std::abs(nearIsMain - farIsMain), 0.5) << "the fixture must tell the two choices apart";
    EXPECT_NEAR(tie, nearIsMain, 0.01);
}

TEST(TerrainDiffractionModelTest, PowerAndGainsShiftTheResultWithoutTouchingTheLosses) {
    const TerrainDiffractionModel model;
    const TerrainProfile profile = profileOf({0, 0, 60, 0, 40, 0}, 2000.0);
    const double reference = model.evaluate(profile, radio());
    EXPECT_NEAR(model.evaluate(profile, radio(40.0)) - reference, 10.0, 1e-9);
    EXPECT_NEAR(model.evaluate(profile, radio(4.0, 1.0)) - reference, 1.0, 1e-9);
    EXPECT_NEAR(model.evaluate(profile, radio(4.0, 0.0, 1.0)) - reference, 1.0, 1e-9);
}

TEST(TerrainDiffractionModelTest, ReadsHeightsAndFrequencyFromTheProfileOnly) {
    const TerrainDiffractionModel model;
    const TerrainProfile profile = profileOf({0.0, 20.0, 0.0}, 5000.0);
    SiteParameters misleading = radio();
    misleading.antennaHeightAboveGroundMeters = 500.0;
    misleading.receiverHeightAboveGroundMeters = 500.0;
    misleading.frequencyMHz = 1000.0;
    EXPECT_EQ(model.evaluate(profile, misleading), model.evaluate(profile, radio()));
    // A taller receiving antenna clears more of the ridge.
    EXPECT_GT(model.evaluate(profileOf({0.0, 20.0, 0.0}, 5000.0, 10.0, 30.0), radio()),
              model.evaluate(profile, radio()));
}

}  // namespace
}  // namespace kestrova
