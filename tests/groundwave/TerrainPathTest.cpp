#include "groundwave/TerrainPath.h"

#include "groundwave/BullingtonDiffraction.h"
#include "groundwave/GroundWave.h"
#include "groundwave/LossConventions.h"
#include "groundwave/PathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrova::groundwave {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double wavelengthMeters = 299792458.0 / 27.185e6;

std::vector<double> flatProfile(std::size_t steps, double heightMeters) {
    return std::vector<double>(steps + 1, heightMeters);
}

GroundWaveInputs smoothEarth(const TerrainPathInputs& in, double distanceKm, double refractivity) {
    GroundWaveInputs wave;
    wave.transmitterHeightMeters = in.transmitterHeightMeters;
    wave.receiverHeightMeters = in.receiverHeightMeters;
    wave.frequencyMHz = in.frequencyMHz;
    wave.groundRelativePermittivity = in.groundRelativePermittivity;
    wave.groundConductivitySiemensPerMeter = in.groundConductivitySiemensPerMeter;
    wave.surfaceRefractivityNUnits = refractivity;
    wave.polarization = in.polarization;
    wave.distanceKm = distanceKm;
    return wave;
}

struct FlatCase {
    std::string name;
    double groundMeters;
    double distanceKm;
    double intervalMeters;
    double transmitterMeters;
    double receiverMeters;
    Polarization polarization;
    double permittivity;
    double conductivity;
};

// Over flat ground the smooth surface is the ground, the effective heights
// are the antennas' and both Bullington terms are alike: the result is the
// smooth-earth ground wave, near the station, at the crossover and beyond it.
TEST(TerrainPath, OverFlatGroundIsTheSmoothEarthGroundWave) {
    const std::vector<FlatCase> cases{
        {"whips, 300 m", 0.0, 0.3, 30.0, 1.5, 1.5, Polarization::vertical, 15.0, 0.005},
        {"whips, 5 km", 0.0, 5.0, 30.0, 1.5, 1.5, Polarization::vertical, 15.0, 0.005},
        {"base and whip, 20 km", 0.0, 20.0, 30.0, 12.0, 2.0, Polarization::vertical, 15.0, 0.005},
        {"beyond the crossover, 40 km", 0.0, 40.0, 90.0, 3.0, 3.0, Polarization::vertical, 15.0, 0.005},
        {"horizontal over good ground", 0.0, 8.0, 30.0, 10.0, 10.0, Polarization::horizontal, 25.0, 0.02},
        {"sea water", 0.0, 15.0, 30.0, 2.0, 2.0, Polarization::vertical, 81.0, 5.0},
        {"a plain 800 m up", 800.0, 10.0, 30.0, 2.0, 2.0, Polarization::vertical, 15.0, 0.005},
        {"at 50 m", 0.0, 10.0, 30.0, 50.0, 50.0, Polarization::vertical, 15.0, 0.005},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainPathInputs in;
        in.transmitterHeightMeters = c.transmitterMeters;
        in.receiverHeightMeters = c.receiverMeters;
        in.polarization = c.polarization;
        in.groundRelativePermittivity = c.permittivity;
        in.groundConductivitySiemensPerMeter = c.conductivity;
        const auto steps = static_cast<std::size_t>(std::lround(c.distanceKm * 1000.0 / c.intervalMeters));
        const TerrainPathResult path = terrainPathLoss(flatProfile(steps, c.groundMeters), c.intervalMeters, in);
        ASSERT_TRUE(path.ok()) << path;
        const double refractivity = 301.0 * std::exp(-c.groundMeters / 9460.0);
        EXPECT_NEAR(path.surfaceRefractivityNUnits, refractivity, 1e-9);
        const GroundWaveResult wave = basicTransmissionLoss(smoothEarth(in, path.distanceKm, refractivity));
        ASSERT_TRUE(wave.ok()) << wave;
        EXPECT_NEAR(path.lossDb, wave.lossDb, 0.01) << path;
        EXPECT_DOUBLE_EQ(path.transmitterEffectiveHeightMeters, c.transmitterMeters);
        EXPECT_FALSE(path.aboveHeightRange);
    }
}

// One thin ridge half way along 20 km of flat ground. Bullington's term over
// the real profile is the single knife edge at the ridge, worked out here from
// the geometry; the path's loss exceeds the flat path's by that edge's loss
// over the flat path's own (the earth's bulge, an edge too at these heights),
// the smooth surface barely moved by one thin ridge.
TEST(TerrainPath, BehindARidgeAddsTheRidgesDiffraction) {
    constexpr std::size_t steps = 400;
    constexpr double interval = 50.0;
    constexpr double d = steps * interval / 1000.0;
    TerrainPathInputs in;
    in.transmitterHeightMeters = 3.0;
    in.receiverHeightMeters = 3.0;
    const TerrainPathResult flat = terrainPathLoss(flatProfile(steps, 0.0), interval, in);
    ASSERT_TRUE(flat.ok()) << flat;
    for (const double ridgeMeters : {20.0, 60.0, 150.0}) {
        SCOPED_TRACE(ridgeMeters);
        std::vector<double> heights = flatProfile(steps, 0.0);
        heights[steps / 2] = ridgeMeters;
        const TerrainPathResult ridge = terrainPathLoss(heights, interval, in);
        ASSERT_TRUE(ridge.ok()) << ridge;
        // The edge's height above the line between the antennas, the earth's bulge included.
        const double curvature = 1.0 / effectiveEarthRadiusKm(ridge.surfaceRefractivityNUnits);
        const double edge = ridgeMeters + 500.0 * curvature * (d / 2) * (d / 2) - 3.0;
        const double nu = edge * std::sqrt(2.0 * 1000.0 * d / (wavelengthMeters * 1000.0 * d / 2 * 1000.0 * d / 2));
        const double knifeEdge = Bullington::knifeEdgeLossDb(nu);
        EXPECT_NEAR(ridge.terrainBullingtonDb,
                    knifeEdge + (1.0 - std::exp(-knifeEdge / 6.0)) * (10.0 + 0.02 * d), 1e-9);
        const double added = ridge.lossDb - flat.lossDb;
        EXPECT_GT(added, 0.0) << ridge;
        EXPECT_NEAR(added, ridge.terrainBullingtonDb - flat.terrainBullingtonDb, 0.5) << ridge;
    }
}

// Bullington's term itself: in the line of sight with the ground well clear
// it is 0, at grazing incidence about 6 dB plus its correction.
TEST(TerrainPath, BullingtonIsNothingWellClearAndSixDecibelsAtGrazing) {
    const StepReciprocals reciprocals(100, 0.1);
    const std::vector<double> flat(101, 0.0);
    const Bullington::PathShape high{0.0, wavelengthMeters, 200.0, 200.0};
    EXPECT_DOUBLE_EQ(Bullington::lossDb(flat, 100, high, reciprocals), 0.0);
    const Bullington::PathShape grazing{0.0, wavelengthMeters, 0.0, 0.0};
    const double uncorrected = Bullington::knifeEdgeLossDb(0.0);
    EXPECT_NEAR(uncorrected, 6.0, 0.05);
    EXPECT_NEAR(Bullington::smoothEarthLossDb(100, grazing, reciprocals),
                uncorrected + (1.0 - std::exp(-uncorrected / 6.0)) * (10.0 + 0.02 * 10.0), 1e-9);
    EXPECT_DOUBLE_EQ(Bullington::knifeEdgeLossDb(-0.78), 0.0);
}

// A station on a hill over a plain, its mast raised a metre at a time: its
// effective height crosses the smooth-earth method's 50 m on the way, and
// the level never steps by as much as 1 dB.
TEST(TerrainPath, RaisingAStationThroughFiftyMetresNeverJumps) {
    constexpr std::size_t steps = 500;
    constexpr double interval = 30.0;
    std::vector<double> heights(steps + 1, 0.0);
    // A 40 m hill under the station, falling to the plain within 900 m.
    for (std::size_t i = 0; i <= 30; ++i) heights[i] = 40.0 * (1.0 - static_cast<double>(i) / 30.0);
    struct SweepCase {
        std::string name;
        std::size_t receiverStep;
    };
    for (const SweepCase& c : {SweepCase{"2 km", 67}, SweepCase{"8 km", 267}, SweepCase{"15 km", 500}}) {
        SCOPED_TRACE(c.name);
        double previous = notANumber;
        bool below = false;
        bool above = false;
        for (double mast = 1.0; mast <= 40.0; mast += 1.0) {
            TerrainPathInputs in;
            in.transmitterHeightMeters = mast;
            in.receiverHeightMeters = 2.0;
            const std::vector<double> prefix(heights.begin(), heights.begin() + c.receiverStep + 1);
            const TerrainPathResult path = terrainPathLoss(prefix, interval, in);
            ASSERT_TRUE(path.ok()) << path;
            below = below || !path.aboveHeightRange;
            above = above || path.aboveHeightRange;
            if (!std::isnan(previous)) {
                EXPECT_LT(std::abs(path.lossDb - previous), 1.0) << mast << " m: " << path;
            }
            previous = path.lossDb;
        }
        EXPECT_TRUE(below && above);
    }
}

// Above 50 m the plane-earth height gain carries the loss on, down to the
// direct and reflected waves in phase.
TEST(TerrainPath, AboveFiftyMetresTheHeightGainStopsAtTheWavesInPhase) {
    TerrainPathInputs in;
    in.receiverHeightMeters = 2.0;
    in.transmitterHeightMeters = 50.0;
    const auto flat = flatProfile(300, 0.0);
    const TerrainPathResult at50 = terrainPathLoss(flat, 30.0, in);
    in.transmitterHeightMeters = 100.0;
    const TerrainPathResult at100 = terrainPathLoss(flat, 30.0, in);
    ASSERT_TRUE(at50.ok() && at100.ok());
    EXPECT_TRUE(at100.aboveHeightRange);
    EXPECT_NEAR(at100.lossDb, std::max(at50.lossDb - 20.0 * std::log10(2.0), at50.freeSpaceLossDb - groundImageDb),
                1e-9);
    in.transmitterHeightMeters = 5000.0;
    in.receiverHeightMeters = 5000.0;
    const TerrainPathResult towers = terrainPathLoss(flat, 30.0, in);
    ASSERT_TRUE(towers.ok()) << towers;
    EXPECT_NEAR(towers.lossDb, towers.freeSpaceLossDb - groundImageDb, 1e-9);
}

// The prepared predictor gives every prefix exactly what the one-off call
// over that prefix gives, which is what lets a heat map and a contact check agree.
TEST(TerrainPath, ThePredictorOverAPrefixIsTheCallOverThatPrefix) {
    std::vector<double> heights;
    for (int i = 0; i <= 700; ++i) heights.push_back(300.0 + 80.0 * std::sin(i / 37.0) + 25.0 * std::cos(i / 5.3));
    TerrainPathInputs in;
    in.transmitterHeightMeters = 6.0;
    in.receiverHeightMeters = 1.5;
    TerrainPathPredictor predictor(in);
    predictor.setProfile(heights, 40.0);
    for (const std::size_t steps : {1, 2, 3, 50, 333, 660, 700}) {
        SCOPED_TRACE(steps);
        const std::vector<double> prefix(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(steps) + 1);
        const TerrainPathResult once = terrainPathLoss(prefix, 40.0, in);
        const TerrainPathResult prepared = predictor.predict(steps);
        ASSERT_TRUE(once.ok()) << once;
        EXPECT_EQ(once.lossDb, prepared.lossDb);
        EXPECT_EQ(once.method, prepared.method);
    }
    EXPECT_EQ(predictor.predict(660).method, GroundWaveMethod::flatEarthWithCurvatureCorrection);
    EXPECT_EQ(predictor.predict(700).method, GroundWaveMethod::residueSeries);
}

TEST(TerrainPath, SurfaceRefractivityFallsWithThePathsHeightToTheMethodsLowest) {
    EXPECT_DOUBLE_EQ(surfaceRefractivityNUnits(301.0, 0.0), 301.0);
    EXPECT_NEAR(surfaceRefractivityNUnits(301.0, 1000.0), 270.806, 1e-3);
    EXPECT_DOUBLE_EQ(surfaceRefractivityNUnits(301.0, 3000.0), 250.0);
    // Only the middle four fifths of the path count: a high mast site leaves it alone.
    std::vector<double> heights(101, 0.0);
    for (std::size_t i = 0; i < 10; ++i) heights[i] = 2000.0;
    TerrainPathInputs in;
    EXPECT_DOUBLE_EQ(terrainPathLoss(heights, 30.0, in).surfaceRefractivityNUnits, 301.0);
}

struct PathRefusalCase {
    std::string name;
    std::vector<double> heights;
    double intervalMeters;
    double transmitterMeters;
    double seaLevelRefractivity;
    double frequencyMHz;
    GroundWaveError expected;
};

TEST(TerrainPath, RefusesWhatItCannotPredictWithAReason) {
    const std::vector<double> flat(11, 0.0);
    const std::vector<PathRefusalCase> cases{
        {"no profile", {}, 30.0, 2.0, 301.0, 27.185, GroundWaveError::profileTooShort},
        {"one point", {5.0}, 30.0, 2.0, 301.0, 27.185, GroundWaveError::profileTooShort},
        {"no interval", flat, 0.0, 2.0, 301.0, 27.185, GroundWaveError::profileTooShort},
        {"interval NaN", flat, notANumber, 2.0, 301.0, 27.185, GroundWaveError::profileTooShort},
        {"antenna below ground", flat, 30.0, -1.0, 301.0, 27.185, GroundWaveError::antennaHeightNegative},
        {"antenna NaN", flat, 30.0, notANumber, 301.0, 27.185, GroundWaveError::antennaHeightNegative},
        {"N_0 above 400", flat, 30.0, 2.0, 401.0, 27.185, GroundWaveError::surfaceRefractivityOutOfRange},
        {"above 30 MHz", flat, 30.0, 2.0, 301.0, 146.0, GroundWaveError::frequencyOutOfRange},
    };
    for (const PathRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainPathInputs in;
        in.transmitterHeightMeters = c.transmitterMeters;
        in.seaLevelRefractivityNUnits = c.seaLevelRefractivity;
        in.frequencyMHz = c.frequencyMHz;
        const TerrainPathResult result = terrainPathLoss(c.heights, c.intervalMeters, in);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_TRUE(std::isnan(result.lossDb));
        EXPECT_FALSE(errorSentence(result.error).empty());
    }
}

}  // namespace
}  // namespace kestrova::groundwave
