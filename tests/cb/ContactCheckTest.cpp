#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "cb/CBLineOfSightModel.h"
#include "cb/ContactCheck.h"
#include "engine/CoverageCancelled.h"
#include "engine/FreeSpacePathLoss.h"
#include "engine/KnifeEdgeDiffraction.h"
#include "geodesy/GeoMath.h"
#include "groundwave/GroundWave.h"
#include "support/FakeElevationSources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

const GeoCoordinate site{45.0, 7.0};
constexpr double receiverHeightMeters = 1.5;
constexpr double receiverGainDbi = 0.0;
constexpr double rangeKm = 30.0;

CBSetup mobileWhip() {
    return CBSetup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                   std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
}

// A horizontal wire along 90 degrees: its pattern and the cross-polarization loss both count.
CBSetup baseDipole() {
    return CBSetup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate,
                   std::nullopt, 12.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
}

SiteParameters parametersOf(const CBSetup& setup) {
    return setup.siteParameters(site, rangeKm, receiverHeightMeters, receiverGainDbi);
}

ContactReport check(const CBSetup& setup, const GeoCoordinate& target, ElevationProviding& terrain,
                    ContactSampling sampling = ContactSampling::fineProfile) {
    return checkContact(setup, parametersOf(setup), target, terrain, sampling);
}

std::optional<std::string> bandId(const std::optional<CoverageBand>& band) {
    return band ? std::optional(band->id) : std::nullopt;
}

// The least clearance ratio over the samples between the ends (the ends have none).
double leastInteriorClearance(const std::vector<ContactProfilePoint>& profile) {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < profile.size(); ++i) least = std::min(least, profile[i].clearanceRatio);
    return least;
}

// Distance north of the site along its meridian, in metres.
double northOfSite(const GeoCoordinate& at) {
    return GeoMath::degreesToRadians(at.latitude - site.latitude) * GeoMath::earthRadiusMeters;
}

struct FlatCase {
    const char* name;
    CBSetup setup;
    double bearingDegrees;
    double distanceMeters;
    std::optional<std::string> bandId;  // none: below marginal
};

class FlatGroundTest : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatGroundTest, GivesThePlaneEarthFiguresAndTheAntennaHeightsAtTheEnds) {
    const FlatCase& c = GetParam();
    constexpr double groundMeters = 250.0;
    testing::FlatElevation terrain(groundMeters);
    const GeoCoordinate target = GeoMath::destination(site, c.bearingDegrees, c.distanceMeters);
    const ContactReport report = check(c.setup, target, terrain);

    EXPECT_NEAR(report.distanceMeters, c.distanceMeters, 1e-6);
    EXPECT_NEAR(report.bearingDegrees, c.bearingDegrees, 1e-6);
    EXPECT_EQ(report.sampling, ContactSampling::fineProfile);
    EXPECT_EQ(report.scoredBearingDegrees, report.bearingDegrees);
    EXPECT_NEAR(report.scoredDistanceMeters, report.distanceMeters, 1e-6);
    EXPECT_EQ(report.station, site);
    EXPECT_EQ(report.target, target);

    // About every 30 m, both ends included.
    ASSERT_EQ(report.profile.size(), static_cast<std::size_t>(std::ceil(c.distanceMeters / 30.0)) + 1);
    EXPECT_LE(report.profile[1].distanceMeters, 30.0);
    EXPECT_EQ(report.profile.front().distanceMeters, 0.0);
    EXPECT_NEAR(report.profile.back().distanceMeters, c.distanceMeters, 1e-6);

    const ContactProfilePoint& station = report.profile.front();
    const ContactProfilePoint& receiver = report.profile.back();
    EXPECT_DOUBLE_EQ(station.groundMeters, groundMeters);
    EXPECT_DOUBLE_EQ(receiver.groundMeters, groundMeters);
    EXPECT_NEAR(station.lineOfSightMeters - station.groundMeters, c.setup.effectiveHeightMeters(), 1e-9);
    EXPECT_NEAR(receiver.lineOfSightMeters - receiver.groundMeters, receiverHeightMeters, 1e-9);
    EXPECT_EQ(station.fresnelRadiusMeters, 0.0);
    EXPECT_TRUE(std::isnan(station.clearanceRatio));
    EXPECT_TRUE(std::isnan(receiver.clearanceRatio));

    // Midway the ground carries the earth bulge and the zone is widest.
    const ContactProfilePoint& middle = report.profile[report.profile.size() / 2];
    const double d1 = middle.distanceMeters;
    const double d2 = receiver.distanceMeters - d1;
    EXPECT_NEAR(middle.groundMeters, groundMeters + d1 * d2 / (2.0 * GeoMath::effectiveEarthRadiusMeters), 1e-9);
    const double wavelength = FreeSpacePathLoss::wavelengthMeters(c.setup.channel.frequencyMHz);
    EXPECT_NEAR(middle.fresnelRadiusMeters, std::sqrt(wavelength * d1 * d2 / (d1 + d2)), 1e-9);
    EXPECT_NEAR(middle.clearanceRatio,
                (middle.lineOfSightMeters - middle.groundMeters) / middle.fresnelRadiusMeters, 1e-12);

    const double eirp = c.setup.eirpDbm() + c.setup.gainOffsetDb(c.bearingDegrees);
    const double rxGain = receiverGainDbi - c.setup.polarizationLossDb();
    const double flat = CBLineOfSightModel::receivedDbm(eirp, rxGain, c.distanceMeters, c.setup.channel.frequencyMHz,
                                                        c.setup.effectiveHeightMeters(), receiverHeightMeters);
    EXPECT_FALSE(report.lineOfSightBlocked);
    EXPECT_NEAR(report.levelDbm, flat, 1e-9);
    EXPECT_EQ(bandId(report.band), c.bandId);
    EXPECT_NEAR(report.diffractionLevelDbm,
                eirp + rxGain - FreeSpacePathLoss::lossDb(c.distanceMeters, c.setup.channel.frequencyMHz), 1e-9);
    EXPECT_EQ(report.mainObstruction, std::nullopt);
    EXPECT_GT(report.minimumClearanceRatio, 0.0);
    EXPECT_DOUBLE_EQ(report.minimumClearanceRatio, leastInteriorClearance(report.profile));
}

INSTANTIATE_TEST_SUITE_P(
    Setups, FlatGroundTest,
    ::testing::Values(FlatCase{"WhipNorthEast", mobileWhip(), 45.0, 3000.0, "cb.good"},
                      FlatCase{"WhipSouthWest", mobileWhip(), 225.0, 12345.0, std::nullopt},
                      FlatCase{"DipoleBroadside", baseDipole(), 0.0, 8000.0, std::nullopt},
                      FlatCase{"DipoleOffTheEnd", baseDipole(), 80.0, 8000.0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactCheckTest, LongPathsKeepToTheSampleCap) {
    testing::FlatElevation terrain(0.0);
    const ContactReport report = check(mobileWhip(), GeoMath::destination(site, 10.0, 190000.0), terrain);
    EXPECT_EQ(report.profile.size(), 4000u);
    EXPECT_NEAR(report.profile.back().distanceMeters, 190000.0, 1e-6);
}

// 80 m of ridge across the path, 30 m wide, 5 km north of a site on flat ground at 0 m.
constexpr double ridgeNorthMeters = 5000.0;
constexpr double ridgeHeightMeters = 80.0;

double ridge(const GeoCoordinate& at) {
    return std::abs(northOfSite(at) - ridgeNorthMeters) <= 15.0 ? ridgeHeightMeters : 0.0;
}

TEST(ContactCheckTest, RidgeIsTheMainObstructionWithTheKnifeEdgeLossAndHidesWhatLiesBehind) {
    testing::FunctionElevation terrain(ridge);
    const CBSetup setup = mobileWhip();
    constexpr double targetMeters = 12000.0;
    const ContactReport report = check(setup, GeoMath::destination(site, 0.0, targetMeters), terrain);

    ASSERT_TRUE(report.mainObstruction.has_value());
    const ContactObstruction& obstruction = *report.mainObstruction;
    EXPECT_NEAR(obstruction.distanceMeters, ridgeNorthMeters, 10.0);

    // By hand: the ridge top with its bulge against the straight line between the antennas.
    const double d1 = obstruction.distanceMeters;
    const double d2 = report.profile.back().distanceMeters - d1;
    const double txASL = setup.effectiveHeightMeters();
    const double line = txASL + d1 / (d1 + d2) * (receiverHeightMeters - txASL);
    const double height = ridgeHeightMeters + d1 * d2 / (2.0 * GeoMath::effectiveEarthRadiusMeters) - line;
    EXPECT_NEAR(obstruction.heightAboveLineOfSightMeters, height, 1e-9);
    const double wavelength = FreeSpacePathLoss::wavelengthMeters(setup.channel.frequencyMHz);
    const double loss = KnifeEdgeDiffraction::diffractionLossDb(
        KnifeEdgeDiffraction::diffractionParameter(height, d1, d2, wavelength));
    EXPECT_NEAR(obstruction.diffractionLossDb, loss, 1e-9);
    EXPECT_GT(loss, 6.0) << "an edge above the line costs more than 6 dB";
    EXPECT_NEAR(report.diffractionLevelDbm,
                setup.eirpDbm() + receiverGainDbi - FreeSpacePathLoss::lossDb(targetMeters, setup.channel.frequencyMHz)
                    - loss,
                1e-6)
        << "one ridge on flat ground: no further edge on either side";

    // The CB model: blocked, so below marginal whatever free space would give.
    EXPECT_TRUE(report.lineOfSightBlocked);
    EXPECT_EQ(report.levelDbm, CBLineOfSightModel::blockedScore);
    EXPECT_EQ(report.band, std::nullopt);
    EXPECT_LT(report.minimumClearanceRatio, 0.0);
    EXPECT_DOUBLE_EQ(report.minimumClearanceRatio, leastInteriorClearance(report.profile));
    const auto top = std::find_if(report.profile.begin(), report.profile.end(), [&](const ContactProfilePoint& p) {
        return p.distanceMeters == obstruction.distanceMeters;
    });
    ASSERT_NE(top, report.profile.end());
    EXPECT_NEAR(top->groundMeters - top->lineOfSightMeters, height, 1e-9);
    EXPECT_LT(top->clearanceRatio, 0.0);
}

TEST(ContactCheckTest, TargetInFrontOfTheRidgeIsNotAffectedByIt) {
    testing::FunctionElevation terrain(ridge);
    testing::FlatElevation flat(0.0);
    const GeoCoordinate target = GeoMath::destination(site, 0.0, 3000.0);
    const ContactReport report = check(mobileWhip(), target, terrain);
    const ContactReport overFlat = check(mobileWhip(), target, flat);
    EXPECT_FALSE(report.lineOfSightBlocked);
    EXPECT_EQ(report.levelDbm, overFlat.levelDbm);
    EXPECT_EQ(report.band, overFlat.band);
    EXPECT_TRUE(report.band.has_value());
    EXPECT_EQ(report.mainObstruction, std::nullopt);
}

TEST(ContactCheckTest, LongleyRiceDiffractsOverTheRidgeWhereTheCBModelIsBlocked) {
    testing::FunctionElevation terrain(ridge);
    testing::FlatElevation flat(0.0);
    CBSetup setup = mobileWhip();
    const GeoCoordinate behind = GeoMath::destination(site, 0.0, 12000.0);
    const ContactReport report = check(setup, behind, terrain);
    const LongleyRicePrediction& itm = report.longleyRice;
    ASSERT_TRUE(itm.itm.ok()) << itm.itm;
    ASSERT_TRUE(report.lineOfSightBlocked);
    EXPECT_EQ(itm.itm.mode, itm::PropagationMode::diffraction);
    EXPECT_TRUE(itm.itm.warnings.has(itm::ItmWarning::frequencyBelow40MHz));
    EXPECT_FALSE(itm.atModelMinimum());
    EXPECT_NEAR(itm.modelDistanceMeters, 12000.0, 1e-6);
    EXPECT_EQ(itm.levelDbm, CBLineOfSightModel::radiatedDbm(parametersOf(setup)) - itm.lossDb);
    const ContactReport open = check(setup, behind, flat);
    EXPECT_EQ(open.longleyRice.itm.mode, itm::PropagationMode::lineOfSight);
    EXPECT_GT(itm.lossDb, open.longleyRice.lossDb + 3.0) << "the ridge costs the model something";

    // In front of the ridge the path never meets it.
    const GeoCoordinate before = GeoMath::destination(site, 0.0, 3000.0);
    EXPECT_EQ(check(setup, before, terrain).longleyRice.lossDb, check(setup, before, flat).longleyRice.lossDb);

    // The opinion is given whichever model the station predicts with, and does
    // not change the CB model's.
    setup.prediction.model = CBPredictionModel::longleyRice;
    const ContactReport chosen = check(setup, behind, terrain);
    EXPECT_EQ(chosen.longleyRice.lossDb, itm.lossDb);
    EXPECT_EQ(chosen.levelDbm, report.levelDbm);
    EXPECT_EQ(chosen.diffractionLevelDbm, report.diffractionLevelDbm);
}

// The ground wave's opinion, beside the others whichever model is chosen: over
// flat ground at sea level the smooth-earth ground wave of the path's own
// length, with the station's ground; over the ridge more loss, before it none.
TEST(ContactCheckTest, GroundWaveIsTheSmoothEarthsOverFlatGroundAndLosesBehindTheRidge) {
    testing::FunctionElevation terrain(ridge);
    testing::FlatElevation flat(0.0);
    CBSetup setup = mobileWhip();
    const SiteParameters parameters = parametersOf(setup);
    const GeoCoordinate behind = GeoMath::destination(site, 0.0, 12000.0);
    const ContactReport open = check(setup, behind, flat);
    const GroundWavePrediction& wave = open.groundWave;
    ASSERT_TRUE(wave.path.ok()) << wave.path;
    groundwave::GroundWaveInputs smooth;
    smooth.transmitterHeightMeters = parameters.antennaHeightAboveGroundMeters;
    smooth.receiverHeightMeters = receiverHeightMeters;
    smooth.frequencyMHz = parameters.frequencyMHz;
    smooth.surfaceRefractivityNUnits = 301.0;
    smooth.distanceKm = open.scoredDistanceMeters / 1000.0;
    EXPECT_NEAR(wave.lossDb, groundwave::basicTransmissionLoss(smooth).lossDb, 0.01);
    EXPECT_EQ(wave.levelDbm, CBLineOfSightModel::radiatedDbm(parameters) - wave.lossDb);

    const ContactReport report = check(setup, behind, terrain);
    EXPECT_GT(report.groundWave.lossDb, wave.lossDb + 3.0) << report.groundWave.path;
    const GeoCoordinate before = GeoMath::destination(site, 0.0, 3000.0);
    EXPECT_EQ(check(setup, before, terrain).groundWave.lossDb, check(setup, before, flat).groundWave.lossDb);

    setup.prediction.model = CBPredictionModel::groundWave;
    const ContactReport chosen = check(setup, behind, terrain);
    EXPECT_EQ(chosen.groundWave.lossDb, report.groundWave.lossDb);
    EXPECT_EQ(chosen.levelDbm, report.levelDbm);
    setup.prediction.ground = CBGround::poor;
    const double poor = check(setup, behind, flat).groundWave.lossDb;
    setup.prediction.ground = CBGround::seaWater;
    EXPECT_GT(poor, check(setup, behind, flat).groundWave.lossDb + 3.0);
}

TEST(ContactCheckTest, LongleyRiceTakesTheStationsGroundAndRefusesALowReceiver) {
    testing::FlatElevation flat(0.0);
    const GeoCoordinate target = GeoMath::destination(site, 60.0, 8000.0);
    CBSetup setup = mobileWhip();
    setup.prediction.ground = CBGround::poor;
    const double poor = check(setup, target, flat).longleyRice.lossDb;
    setup.prediction.ground = CBGround::seaWater;
    const double sea = check(setup, target, flat).longleyRice.lossDb;
    EXPECT_GT(poor, sea + 1.0);

    const ContactReport low = checkContact(setup, setup.siteParameters(site, rangeKm, 0.3, 0.0), target, flat);
    EXPECT_EQ(low.longleyRice.itm.error, itm::ItmError::receiverHeightOutOfRange);
    EXPECT_FALSE(low.lineOfSightBlocked);
    EXPECT_TRUE(std::isfinite(low.levelDbm)) << "the CB model still answers";
}

TEST(ContactCheckTest, LongleyRiceNearerThanAKilometreAnswersAtTheModelsShortestPath) {
    testing::FlatElevation flat(0.0);
    for (const double meters : {40.0, 600.0, 999.9, 1000.0}) {
        SCOPED_TRACE(meters);
        const ContactReport report = check(mobileWhip(), GeoMath::destination(site, 200.0, meters), flat);
        const LongleyRicePrediction& itm = report.longleyRice;
        ASSERT_TRUE(itm.itm.ok()) << itm.itm;
        EXPECT_GE(itm.modelDistanceMeters, 1000.0);
        EXPECT_LT(itm.modelDistanceMeters, 1000.0 + ContactCheckLimits::fineSpacingMeters);
        EXPECT_NEAR(itm.receiverDistanceMeters, meters, ContactCheckLimits::fineSpacingMeters / 2.0);
    }
    const ContactReport farther = check(mobileWhip(), GeoMath::destination(site, 200.0, 1000.5), flat);
    EXPECT_FALSE(farther.longleyRice.atModelMinimum());
    EXPECT_NEAR(farther.longleyRice.modelDistanceMeters, 1000.5, 1e-6);
}

TEST(ContactCheckTest, CoverageSamplingScoresTheNearestSampleOfTheNearestBearing) {
    testing::FlatElevation terrain(0.0);
    const double spacing = rangeKm * 1000.0 / 119.0;
    struct Case {
        double bearingDegrees, distanceMeters, scoredBearingDegrees, scoredDistanceMeters;
    };
    for (const Case& c : {Case{2.4, 10.4 * spacing, 0.0, 10.0 * spacing}, Case{357.6, 0.2 * spacing, 0.0, spacing},
                          Case{92.6, 20.6 * spacing, 95.0, 21.0 * spacing},
                          Case{181.0, 45000.0, 180.0, rangeKm * 1000.0}}) {
        SCOPED_TRACE(c.bearingDegrees);
        const ContactReport report = check(mobileWhip(), GeoMath::destination(site, c.bearingDegrees, c.distanceMeters),
                                           terrain, ContactSampling::coverageSample);
        EXPECT_EQ(report.sampling, ContactSampling::coverageSample);
        EXPECT_NEAR(report.distanceMeters, c.distanceMeters, 1e-6);
        EXPECT_NEAR(report.scoredBearingDegrees, c.scoredBearingDegrees, 1e-9);
        EXPECT_NEAR(report.scoredDistanceMeters, c.scoredDistanceMeters, 1e-6);
        EXPECT_NEAR(report.profile[1].distanceMeters, spacing, 1e-9);
        EXPECT_EQ(report.profile.back().distanceMeters, report.scoredDistanceMeters);
    }
}

TEST(ContactCheckTest, RefusesTargetsItCannotCheck) {
    testing::CountingElevation terrain(std::make_shared<testing::FlatElevation>(0.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        GeoCoordinate target;
        const char* message;
    };
    for (const Case& c : {Case{site, "at the station's own location"},
                          Case{GeoMath::destination(site, 90.0, 0.5), "at the station's own location"},
                          Case{GeoMath::destination(site, 30.0, 200500.0), "200.5 km away; a contact check reaches 200 km at most"},
                          Case{{91.0, 7.0}, "out of range"},
                          Case{{45.0, -180.5}, "out of range"},
                          Case{{nan, 7.0}, "out of range"},
                          Case{{45.0, std::numeric_limits<double>::infinity()}, "out of range"}}) {
        SCOPED_TRACE(::testing::PrintToString(c.target));
        try {
            check(mobileWhip(), c.target, terrain);
            ADD_FAILURE() << "no error";
        } catch (const ContactCheckError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
        }
    }
    EXPECT_EQ(terrain.calls(), 0) << "a refused check reads no terrain";
    EXPECT_NO_THROW(check(mobileWhip(), GeoMath::destination(site, 30.0, 199990.0), terrain));
}

TEST(ContactCheckTest, ElevationFailuresPassUnchangedAndAStopCancels) {
    testing::FailingElevation failing(
        std::make_shared<testing::FlatElevation>(0.0), [](const GeoCoordinate& at) { return northOfSite(at) > 2000.0; },
        "no tile");
    const GeoCoordinate target = GeoMath::destination(site, 0.0, 5000.0);
    for (const ContactSampling sampling : {ContactSampling::fineProfile, ContactSampling::coverageSample}) {
        EXPECT_THROW(check(mobileWhip(), target, failing, sampling), testing::FakeElevationFailure);
    }

    testing::FlatElevation flat(0.0);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(checkContact(mobileWhip(), parametersOf(mobileWhip()), target, flat, ContactSampling::fineProfile,
                              stop.get_token()),
                 CoverageCancelled);
}

}  // namespace
}  // namespace kestrova
