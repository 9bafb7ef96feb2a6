// Coverage runs scored with the Irregular Terrain Model: the recipe (heights,
// polarization, ground, climate, pattern, cross-polarization, the ray read every
// ~30 m) checked against the model's own entry point over flat ground, and the
// difference it makes behind a ridge.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBLineOfSightModel.h"
#include "cb/CBLongleyRiceModel.h"
#include "cb/CBSetup.h"
#include "engine/CoverageCalculator.h"
#include "geodesy/GeoMath.h"
#include "itm/PointToPoint.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace kestrova {
namespace {

const GeoCoordinate itmSite{45.0, 7.0};
constexpr double itmRangeKm = 30.0;
constexpr int fanSteps = 119;
constexpr double fanStepMeters = itmRangeKm * 1000.0 / fanSteps;  // 252.1 m
constexpr int pointsPerStep = 9;                                 // 28.0 m apart, within 30 m
constexpr double itmReceiverHeightMeters = 1.5;
constexpr double groundMeters = 100.0;

CBSetup longleyRice(CBSetup setup, CBGround ground = CBGround::average,
                    CBRadioClimate climate = CBRadioClimate::continentalTemperate) {
    setup.prediction = {CBPredictionModel::longleyRice, ground, climate};
    return setup;
}

CBSetup mobileWhip(CBPolarization receiver = CBPolarization::vertical) {
    return CBSetup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                   std::nullopt, 4.0, CBChannels::defaultChannel, receiver, 0.0);
}

CBSetup baseDipole() {
    return CBSetup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate,
                   std::nullopt, 12.0, CBChannels::defaultChannel, CBPolarization::horizontal, 0.0);
}

// Eight bearings, 45 degrees apart.
CoverageResult run(const CBSetup& setup, std::shared_ptr<ElevationProviding> terrain) {
    CoverageCalculator calculator(std::move(terrain), testing::workerCount());
    calculator.bearingCount = 8;
    return runCBCoverage(calculator, setup, setup.siteParameters(itmSite, itmRangeKm, itmReceiverHeightMeters, 0.0));
}

double itmBoundary(const CoverageResult& result, double bearing, const CoverageBand& band) {
    for (const BearingSample& sample : result.bearingSamples) {
        if (sample.bearingDegrees == bearing) return sample.bandBoundaries.at(band.id);
    }
    ADD_FAILURE() << "no bearing " << bearing;
    return -1.0;
}

// The level the recipe gives at fan sample n over flat ground, assembled from
// the model's entry point and the station's own figures; a sample nearer than
// 1 km takes the model's answer at the ray's first point 1 km out.
double flatLevelDbm(const CBSetup& setup, double bearing, int n) {
    const double radiated = setup.eirpDbm() + setup.gainOffsetDb(bearing) - setup.polarizationLossDb();
    const double interval = fanStepMeters / pointsPerStep;
    int intervals = n * pointsPerStep;
    while (intervals * interval < 1000.0) ++intervals;
    itm::ItmParameters parameters;
    parameters.transmitterHeightMeters = setup.effectiveHeightMeters();
    parameters.receiverHeightMeters = itmReceiverHeightMeters;
    parameters.frequencyMHz = setup.channel.frequencyMHz;
    parameters.polarization = setup.antenna.polarization == CBPolarization::horizontal ? itm::Polarization::horizontal
                                                                                       : itm::Polarization::vertical;
    parameters.groundRelativePermittivity = relativePermittivity(setup.prediction.ground);
    parameters.groundConductivitySiemensPerMeter = conductivitySiemensPerMeter(setup.prediction.ground);
    parameters.seaLevelRefractivityNUnits = 301.0;
    parameters.climate = static_cast<itm::RadioClimate>(static_cast<int>(setup.prediction.climate) + 1);
    parameters.variabilityMode = 12;
    const std::vector<double> flat(static_cast<std::size_t>(intervals + 1), groundMeters);
    const itm::ItmResult result = itm::predictPointToPoint({flat, interval}, parameters);
    EXPECT_TRUE(result.ok()) << result;
    return radiated - result.basicTransmissionLossDb;
}

// The farthest fan sample whose level meets the band.
double expectedFlatItmBoundary(const CBSetup& setup, double bearing, const CoverageBand& band) {
    double farthest = 0.0;
    for (int n = 1; n <= fanSteps; ++n) {
        if (flatLevelDbm(setup, bearing, n) >= band.minimumScore) farthest = n * fanStepMeters;
    }
    return farthest;
}

TEST(CBLongleyRiceCoverageTest, OverFlatGroundEverySampleIsTheModelsMedianOnItsOwnPrefix) {
    struct Case {
        const char* name;
        CBSetup setup;
        std::vector<double> bearings;
    };
    const Case cases[] = {
        {"mobile whip", longleyRice(mobileWhip()), {0.0, 135.0}},
        {"cross-polarized receiver, poor ground, desert",
         longleyRice(mobileWhip(CBPolarization::horizontal), CBGround::poor, CBRadioClimate::desert), {90.0}},
        {"horizontal dipole off its wire and broadside, sea water", longleyRice(baseDipole(), CBGround::seaWater),
         {0.0, 45.0, 90.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoverageResult result = run(c.setup, std::make_shared<testing::FlatElevation>(groundMeters));
        ASSERT_EQ(result.bearingSamples.size(), 8u);
        for (const double bearing : c.bearings) {
            for (const CoverageBand& band : CBBands::all()) {
                SCOPED_TRACE(::testing::Message() << bearing << " deg " << band.id);
                EXPECT_NEAR(itmBoundary(result, bearing, band), expectedFlatItmBoundary(c.setup, bearing, band), 1e-6);
            }
        }
    }
    // The cases are real ones: the bands end inside the radius, and the ground
    // and the receiver's polarization move them.
    const CoverageResult whip = run(longleyRice(mobileWhip()), std::make_shared<testing::FlatElevation>(groundMeters));
    const double marginal = itmBoundary(whip, 0.0, CBBands::marginal());
    EXPECT_GT(marginal, 2000.0);
    EXPECT_LT(marginal, itmRangeKm * 1000.0 - 1.0);
    EXPECT_GT(marginal, expectedFlatItmBoundary(cases[1].setup, 90.0, CBBands::marginal()));
}

TEST(CBLongleyRiceCoverageTest, BehindARidgeDiffractionCarriesFartherThanTheBlockedCBModel) {
    // 200 m of ridge between 2.0 and 2.5 km north of the site; flat at 0 m elsewhere.
    auto terrain = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
        const double north = GeoMath::degreesToRadians(at.latitude - itmSite.latitude) * GeoMath::earthRadiusMeters;
        return north >= 2000.0 && north <= 2500.0 ? 200.0 : 0.0;
    });
    const CBSetup base(CBSetupCategory::base, CBAntennaCatalog::antron99(), CBGainBasis::realisticEstimate,
                       std::nullopt, 12.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
    const CoverageResult cb = run(base, terrain);
    const CoverageResult itm = run(longleyRice(base), terrain);

    // The CB model loses every band at the ridge's face.
    EXPECT_LT(itmBoundary(cb, 0.0, CBBands::marginal()), 2500.0);
    // The model carries marginal well past the ridge, and good beyond its face,
    // yet less far than in the open to the south.
    EXPECT_GT(itmBoundary(itm, 0.0, CBBands::marginal()), 5000.0);
    EXPECT_GT(itmBoundary(itm, 0.0, CBBands::good()), itmBoundary(cb, 0.0, CBBands::good()));
    EXPECT_LT(itmBoundary(itm, 0.0, CBBands::marginal()), itmBoundary(itm, 180.0, CBBands::marginal()));
    for (const BearingSample& sample : itm.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_LE(sample.bandBoundaries.at("cb.strong"), sample.bandBoundaries.at("cb.good"));
        EXPECT_LE(sample.bandBoundaries.at("cb.good"), sample.bandBoundaries.at("cb.marginal"));
    }
    // The result carries the site as the CB run does.
    EXPECT_EQ(itm.siteParameters, cb.siteParameters);
}

TEST(CBLongleyRiceCoverageTest, NearerThanAKilometreTheModelsShortestPathAnswers) {
    const CBSetup setup = longleyRice(mobileWhip());
    const CBLongleyRiceModel model(setup.antenna.polarization, setup.prediction);
    const SiteParameters parameters = setup.siteParameters(itmSite, itmRangeKm, itmReceiverHeightMeters, 0.0);
    // Two kilometres at 25 m, with a 60 m bump at 500 m.
    std::vector<double> ray(81, 100.0);
    ray[20] = 160.0;

    const auto atKilometre = model.predict(ray, 25.0, 40, parameters);
    ASSERT_TRUE(atKilometre.itm.ok()) << atKilometre.itm;
    EXPECT_EQ(atKilometre.modelDistanceMeters, 1000.0);
    EXPECT_FALSE(atKilometre.atModelMinimum());
    EXPECT_EQ(atKilometre.levelDbm, CBLineOfSightModel::radiatedDbm(parameters) - atKilometre.lossDb);
    for (const std::size_t near : {1u, 10u, 39u}) {
        SCOPED_TRACE(near);
        const auto prediction = model.predict(ray, 25.0, near, parameters);
        EXPECT_EQ(prediction.modelDistanceMeters, 1000.0);
        EXPECT_TRUE(prediction.atModelMinimum());
        EXPECT_EQ(prediction.receiverDistanceMeters, 25.0 * near);
        EXPECT_EQ(prediction.lossDb, atKilometre.lossDb);
    }
    // 30 m steps: the first point at or past 1 km is the 34th.
    EXPECT_EQ(model.predict(ray, 30.0, 3, parameters).modelDistanceMeters, 1020.0);
    const auto farther = model.predict(ray, 25.0, 41, parameters);
    EXPECT_EQ(farther.modelDistanceMeters, 1025.0);
    EXPECT_GT(farther.lossDb, atKilometre.lossDb);
}

TEST(CBLongleyRiceCoverageTest, ARaysScoresAreEachSamplesOwnPredictionBitForBit) {
    const CBSetup setup = longleyRice(mobileWhip(), CBGround::seaWater);
    const CBLongleyRiceModel model(setup.antenna.polarization, setup.prediction);
    const SiteParameters parameters = setup.siteParameters(itmSite, itmRangeKm, itmReceiverHeightMeters, 0.0);
    // Rough ground: hills, a cliff and a sea-level stretch, 28 m apart.
    std::minstd_rand random(7);
    struct Case {
        const char* name;
        int points;
        std::size_t stride;
    };
    for (const Case& c : {Case{"30 km, every ninth point", 1072, 9}, Case{"2 km, every point", 72, 1},
                          Case{"shorter than 1 km", 30, 2}, Case{"one interval", 2, 1}}) {
        SCOPED_TRACE(c.name);
        TerrainProfile ray{{}, parameters.antennaHeightAboveGroundMeters, parameters.receiverHeightAboveGroundMeters,
                           parameters.frequencyMHz};
        for (int i = 0; i < c.points; ++i) {
            const double hills = 200.0 + 150.0 * std::sin(i / 37.0) + static_cast<double>(random() % 40);
            ray.points.push_back({28.0 * i, i > c.points / 2 && i < 3 * c.points / 4 ? 0.0 : hills});
        }
        const std::size_t samples = static_cast<std::size_t>(c.points - 1) / c.stride;
        std::vector<double> scores(samples);
        model.scoreSamples(ray, c.stride, parameters, scores);
        const std::vector<double> heights = CBLongleyRiceModel::elevations(ray.view());
        for (std::size_t n = 1; n <= samples; ++n) {
            EXPECT_EQ(scores[n - 1], model.predict(heights, 28.0, n * c.stride, parameters).levelDbm) << n;
        }
    }
}

TEST(CBLongleyRiceCoverageTest, PathsTheModelRefusesScoreBelowEveryBandAndSayWhy) {
    const CBSetup setup = longleyRice(mobileWhip());
    const CBLongleyRiceModel model(setup.antenna.polarization, setup.prediction);
    const SiteParameters usual = setup.siteParameters(itmSite, itmRangeKm, itmReceiverHeightMeters, 0.0);
    const SiteParameters lowReceiver = setup.siteParameters(itmSite, itmRangeKm, 0.3, 0.0);
    EXPECT_EQ(model.inputError(usual), itm::ItmError::none);
    EXPECT_EQ(model.inputError(lowReceiver), itm::ItmError::receiverHeightOutOfRange);

    const std::vector<double> twoKilometres(81, 0.0);
    const std::vector<double> shortRay(30, 0.0);  // 725 m
    struct Case {
        const char* name;
        std::span<const double> ray;
        std::size_t receiver;
        SiteParameters parameters;
        itm::ItmError error;
    };
    for (const Case& c : {Case{"receiver below 0.5 m", twoKilometres, 60, lowReceiver,
                               itm::ItmError::receiverHeightOutOfRange},
                          Case{"ray shorter than 1 km", shortRay, 20, usual, itm::ItmError::pathDistanceOutOfRange},
                          Case{"a single point", std::span(shortRay).first(1), 0, usual,
                               itm::ItmError::profileTooShort}}) {
        SCOPED_TRACE(c.name);
        const auto refused = model.predict(c.ray, 25.0, c.receiver, c.parameters);
        EXPECT_EQ(refused.itm.error, c.error);
        EXPECT_TRUE(std::isnan(refused.lossDb));
        EXPECT_EQ(refused.levelDbm, CBLongleyRiceModel::refusedScore);
        EXPECT_LT(refused.levelDbm, CBBands::marginal().minimumScore);
    }
}

}  // namespace
}  // namespace kestrova
