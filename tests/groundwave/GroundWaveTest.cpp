#include "groundwave/GroundWave.h"

#include "groundwave/LossConventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kestrova::groundwave {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A CB station: vertical whips 2 m up over average ground.
GroundWaveInputs cbPath(double distanceKm) {
    GroundWaveInputs in;
    in.transmitterHeightMeters = 2.0;
    in.receiverHeightMeters = 2.0;
    in.frequencyMHz = 27.185;
    in.distanceKm = distanceKm;
    return in;
}

struct RefusalCase {
    std::string name;
    std::function<void(GroundWaveInputs&)> change;
    GroundWaveError expected;
};

TEST(GroundWaveInputs, RefusesWhatLiesOutsideTheMethodsRanges) {
    const std::vector<RefusalCase> cases{
        {"transmitter below ground", [](auto& p) { p.transmitterHeightMeters = -0.1; }, GroundWaveError::transmitterHeightOutOfRange},
        {"transmitter above 50 m", [](auto& p) { p.transmitterHeightMeters = 50.1; }, GroundWaveError::transmitterHeightOutOfRange},
        {"transmitter NaN", [](auto& p) { p.transmitterHeightMeters = nan; }, GroundWaveError::transmitterHeightOutOfRange},
        {"receiver above 50 m", [](auto& p) { p.receiverHeightMeters = 51.0; }, GroundWaveError::receiverHeightOutOfRange},
        {"receiver NaN", [](auto& p) { p.receiverHeightMeters = nan; }, GroundWaveError::receiverHeightOutOfRange},
        {"below 10 kHz", [](auto& p) { p.frequencyMHz = 0.009; }, GroundWaveError::frequencyOutOfRange},
        {"above 30 MHz", [](auto& p) { p.frequencyMHz = 30.01; }, GroundWaveError::frequencyOutOfRange},
        {"frequency NaN", [](auto& p) { p.frequencyMHz = nan; }, GroundWaveError::frequencyOutOfRange},
        {"no power", [](auto& p) { p.transmitterPowerWatts = 0.0; }, GroundWaveError::transmitterPowerOutOfRange},
        {"infinite power", [](auto& p) { p.transmitterPowerWatts = infinity; }, GroundWaveError::transmitterPowerOutOfRange},
        {"N_s below 250", [](auto& p) { p.surfaceRefractivityNUnits = 249.9; }, GroundWaveError::surfaceRefractivityOutOfRange},
        {"N_s NaN", [](auto& p) { p.surfaceRefractivityNUnits = nan; }, GroundWaveError::surfaceRefractivityOutOfRange},
        {"under 1 m", [](auto& p) { p.distanceKm = 0.0009; }, GroundWaveError::distanceOutOfRange},
        {"beyond 10,000 km", [](auto& p) { p.distanceKm = 10000.1; }, GroundWaveError::distanceOutOfRange},
        {"distance NaN", [](auto& p) { p.distanceKm = nan; }, GroundWaveError::distanceOutOfRange},
        {"permittivity below 1", [](auto& p) { p.groundRelativePermittivity = 0.99; }, GroundWaveError::permittivityOutOfRange},
        {"permittivity infinite", [](auto& p) { p.groundRelativePermittivity = infinity; }, GroundWaveError::permittivityOutOfRange},
        {"no conductivity", [](auto& p) { p.groundConductivitySiemensPerMeter = 0.0; }, GroundWaveError::conductivityOutOfRange},
        {"conductivity NaN", [](auto& p) { p.groundConductivitySiemensPerMeter = nan; }, GroundWaveError::conductivityOutOfRange},
        {"polarisation 3", [](auto& p) { p.polarization = static_cast<Polarization>(3); }, GroundWaveError::unknownPolarization},
        {"conductivity beyond the arithmetic", [](auto& p) { p.groundConductivitySiemensPerMeter = 1e300; }, GroundWaveError::noFiniteField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWaveInputs inputs = cbPath(10.0);
        c.change(inputs);
        const GroundWaveResult r = basicTransmissionLoss(inputs);
        EXPECT_EQ(r.error, c.expected);
        EXPECT_FALSE(errorSentence(r.error).empty());
        EXPECT_TRUE(std::isnan(r.lossDb) && std::isnan(r.referencedToMonopoleLossDb) &&
                    std::isnan(r.fieldStrengthDbMicrovoltsPerMeter));
    }
}

TEST(GroundWaveInputs, AcceptsTheEndsOfEveryRange) {
    for (const GroundWaveInputs& inputs : {
             GroundWaveInputs{.transmitterHeightMeters = 0.0,
                              .receiverHeightMeters = 50.0,
                              .frequencyMHz = 0.01,
                              .groundRelativePermittivity = 1.0,
                              .groundConductivitySiemensPerMeter = 1e-6,
                              .surfaceRefractivityNUnits = 250.0,
                              .polarization = Polarization::horizontal,
                              .distanceKm = 0.001,
                              .transmitterPowerWatts = 1e-3},
             GroundWaveInputs{.transmitterHeightMeters = 50.0,
                              .receiverHeightMeters = 0.0,
                              .frequencyMHz = 30.0,
                              .groundRelativePermittivity = 81.0,
                              .groundConductivitySiemensPerMeter = 5.0,
                              .surfaceRefractivityNUnits = 400.0,
                              .polarization = Polarization::vertical,
                              .distanceKm = 10000.0,
                              .transmitterPowerWatts = 1e6},
         }) {
        const GroundWaveResult r = basicTransmissionLoss(inputs);
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(std::isfinite(r.lossDb) && std::isfinite(r.fieldStrengthDbMicrovoltsPerMeter)) << r;
    }
}

TEST(GroundWaveLoss, CarriesBothConventionsAndTheFieldStrength) {
    for (double powerWatts : {4.0, 1000.0}) {
        GroundWaveInputs inputs = cbPath(12.0);
        inputs.transmitterPowerWatts = powerWatts;
        const GroundWaveResult r = basicTransmissionLoss(inputs);
        ASSERT_TRUE(r.ok());
        EXPECT_NEAR(r.referencedToMonopoleLossDb - r.lossDb, 20.0 * std::log10(2.0), 1e-12);
        EXPECT_NEAR(r.referencedToMonopoleLossDb, r.freeSpaceLossDb + r.groundWaveAttenuationDb, 1e-12);
        EXPECT_NEAR(r.freeSpaceLossDb, 20.0 * std::log10(4.0 * std::numbers::pi * 12000.0 * 27.185e6 / 299792458.0), 1e-9);
        // The published tables' relation between the isotropic loss and the
        // field strength of P_tx on a short monopole.
        EXPECT_NEAR(r.lossDb,
                    135.96539 + 20.0 * std::log10(inputs.frequencyMHz) - r.fieldStrengthDbMicrovoltsPerMeter +
                        10.0 * std::log10(powerWatts / 1000.0),
                    1e-4);
    }
    EXPECT_NEAR(isotropicLossDb(referencedToMonopoleLossDb(100.0)), 100.0, 1e-12);
}

TEST(GroundWaveLoss, OverSeaWaterAtShortRangeIsTheFreeSpaceLossLessTheGroundImage) {
    // A vertical monopole on a near-perfect conductor: |W| → 1.
    GroundWaveInputs inputs = cbPath(0.05);
    inputs.transmitterHeightMeters = inputs.receiverHeightMeters = 0.0;
    inputs.groundRelativePermittivity = 80.0;
    inputs.groundConductivitySiemensPerMeter = 5.0;
    inputs.frequencyMHz = 1.0;
    const GroundWaveResult r = basicTransmissionLoss(inputs);
    ASSERT_TRUE(r.ok());
    EXPECT_NEAR(r.groundWaveAttenuationDb, 0.0, 0.01);
    EXPECT_NEAR(r.lossDb, r.freeSpaceLossDb - groundImageDb, 0.01);
}

TEST(GroundWaveLoss, DependsOnlyOnTheLowerAndHigherAntenna) {
    for (double distanceKm : {3.0, 60.0}) {
        GroundWaveInputs one = cbPath(distanceKm);
        one.transmitterHeightMeters = 1.5;
        one.receiverHeightMeters = 30.0;
        GroundWaveInputs other = one;
        std::swap(other.transmitterHeightMeters, other.receiverHeightMeters);
        EXPECT_DOUBLE_EQ(basicTransmissionLoss(one).lossDb, basicTransmissionLoss(other).lossDb);
    }
}

// The two methods describe one field: where one hands over to the other they
// agree to 0.03 dB, and to 0.31 dB with a 50 m antenna over sea water at
// 27–30 MHz (the flat earth's two-term height gain is weakest there).
TEST(GroundWaveLoss, HandsOverBetweenTheMethodsWithoutAStep) {
    struct Ground {
        double permittivity, conductivity;
    };
    for (double frequencyMHz : {0.01, 1.0, 27.185, 30.0}) {
        for (Polarization polarization : {Polarization::vertical, Polarization::horizontal}) {
            for (double heightMeters : {0.0, 50.0}) {
                for (Ground ground : {Ground{80.0, 5.0}, Ground{15.0, 0.005}, Ground{3.0, 1e-4}}) {
                    GroundWaveInputs inputs = cbPath(crossoverDistanceKm(frequencyMHz));
                    inputs.frequencyMHz = frequencyMHz;
                    inputs.polarization = polarization;
                    inputs.receiverHeightMeters = heightMeters;
                    inputs.groundRelativePermittivity = ground.permittivity;
                    inputs.groundConductivitySiemensPerMeter = ground.conductivity;
                    const GroundWaveResult series = basicTransmissionLoss(inputs);
                    inputs.distanceKm *= 1.0 - 1e-9;
                    const GroundWaveResult flat = basicTransmissionLoss(inputs);
                    ASSERT_EQ(series.method, GroundWaveMethod::residueSeries);
                    ASSERT_EQ(flat.method, GroundWaveMethod::flatEarthWithCurvatureCorrection);
                    EXPECT_NEAR(series.lossDb, flat.lossDb, 0.4)
                        << frequencyMHz << " MHz, pol " << static_cast<int>(polarization) << ", " << heightMeters
                        << " m, eps " << ground.permittivity;
                }
            }
        }
    }
}

TEST(GroundWaveLoss, GrowsWithDistanceAndFavoursVerticalPolarisation) {
    double last = -infinity;
    for (double distanceKm = 0.001; distanceKm <= 10000.0; distanceKm *= 1.1) {
        const GroundWaveResult vertical = basicTransmissionLoss(cbPath(distanceKm));
        ASSERT_TRUE(vertical.ok());
        EXPECT_GT(vertical.lossDb, last) << distanceKm << " km";
        last = vertical.lossDb;
        GroundWaveInputs horizontal = cbPath(distanceKm);
        horizontal.polarization = Polarization::horizontal;
        if (distanceKm > 0.1) {
            EXPECT_GT(basicTransmissionLoss(horizontal).lossDb, vertical.lossDb) << distanceKm << " km";
        }
    }
}

}  // namespace
}  // namespace kestrova::groundwave
