// The reference attenuation's curves, each fitted once per path, join
// without a step where one regime hands over to the next.
#include "itm/PathParameters.h"
#include "itm/PropagationConstants.h"
#include "itm/ReferenceAttenuation.h"
#include "itm/TroposcatterRegime.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova::itm {
namespace {

struct PathRow {
    const char* name;
    double frequencyMHz;
    double transmitterMeters, receiverMeters;
    double hillMeters;  // a hill's height on 100 km of flat ground, 0 for none
};

void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

PathParameters pathFor(const PathRow& row) {
    std::vector<double> heights(1001, 100.0);
    for (std::size_t i = 400; i < 420; ++i) heights[i] += row.hillMeters;
    ItmParameters parameters;
    parameters.frequencyMHz = row.frequencyMHz;
    parameters.transmitterHeightMeters = row.transmitterMeters;
    parameters.receiverHeightMeters = row.receiverMeters;
    return describePath({heights, 100.0}, parameters);
}

class ItmRegimes : public ::testing::TestWithParam<PathRow> {};

TEST_P(ItmRegimes, JoinAtTheSmoothEarthHorizon) {
    const auto path = pathFor(GetParam());
    const double horizon = path.smoothEarthLineOfSightMeters;
    const auto inside = ReferenceAttenuation::at(path, horizon * (1.0 - 1e-9));
    const auto beyond = ReferenceAttenuation::at(path, horizon * (1.0 + 1e-9));
    EXPECT_EQ(inside.region, ReferenceAttenuation::Region::lineOfSight);
    EXPECT_EQ(beyond.region, ReferenceAttenuation::Region::diffraction);
    EXPECT_NEAR(inside.attenuationDb, beyond.attenuationDb, 1e-3);
}

TEST_P(ItmRegimes, JoinWhereTroposcatterTakesOver) {
    const auto path = pathFor(GetParam());
    const auto scatter =
        ReferenceAttenuation::fitTroposcatterLine(path, ReferenceAttenuation::fitDiffractionLine(path));
    ASSERT_GT(scatter.startMeters, path.smoothEarthLineOfSightMeters);
    const auto before = ReferenceAttenuation::at(path, scatter.startMeters * (1.0 - 1e-9));
    const auto after = ReferenceAttenuation::at(path, scatter.startMeters * (1.0 + 1e-9));
    EXPECT_EQ(before.region, ReferenceAttenuation::Region::diffraction);
    EXPECT_EQ(after.region, ReferenceAttenuation::Region::troposcatter);
    EXPECT_NEAR(before.attenuationDb, after.attenuationDb, 1e-3);
    // Scattering fades more slowly with distance than diffraction.
    EXPECT_LT(scatter.slopeDbPerMeter, ReferenceAttenuation::fitDiffractionLine(path).slopeDbPerMeter);
}

TEST_P(ItmRegimes, GrowWithDistanceBeyondTheHorizon) {
    const auto path = pathFor(GetParam());
    double previous = ReferenceAttenuation::at(path, path.smoothEarthLineOfSightMeters).attenuationDb;
    for (double factor : {1.2, 1.5, 2.0, 3.0, 5.0, 10.0}) {
        const double attenuation =
            ReferenceAttenuation::at(path, path.smoothEarthLineOfSightMeters * factor).attenuationDb;
        EXPECT_GT(attenuation, previous) << factor << " × the smooth-earth horizon";
        previous = attenuation;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ItmRegimes,
    ::testing::Values(PathRow{"CitizensBandFlat", 27.185, 10.0, 2.0, 0.0},
                      PathRow{"CitizensBandHill", 27.185, 10.0, 2.0, 150.0},
                      PathRow{"VhfHighAntennas", 150.0, 50.0, 20.0, 0.0},
                      PathRow{"UhfHill", 900.0, 30.0, 10.0, 80.0}),
    [](const ::testing::TestParamInfo<PathRow>& info) { return std::string(info.param.name); });

struct TroposcatterRow {
    const char* name;
    double frequencyMHz;
    std::array<double, 2> effectiveHeightsMeters, horizonDistancesMeters, horizonAnglesRadians;
    double distanceMeters;
    double expectedFrequencyGainDb, expectedAttenuationDb;
};

// Paths whose horizons lie far off the middle, so that the asymmetry term of
// H_0 counts: the expected values are worked by hand from the published
// troposcatter formulas at N_s 301, each distance with its own H_0.
TEST(ItmTroposcatter, MatchesTheWorkedAttenuationOnAsymmetricPaths) {
    const TroposcatterRow rows[] = {
        {"CB from a 600 m summit to 100 m behind a ridge, 250 km", 27.185, {600.0, 100.0}, {100e3, 10e3},
         {-0.0119, 0.004}, 250e3, 4.3346, 49.8811},
        {"VHF, the receiver's horizon the farther, 250 km", 100.0, {40.0, 300.0}, {15e3, 70e3}, {0.003, -0.0084},
         250e3, 2.6071, 55.4487},
    };
    for (const auto& row : rows) {
        PathParameters path;
        path.waveNumberPerMeter = PropagationConstants::waveNumberPerMeter(row.frequencyMHz);
        path.surfaceRefractivityNUnits = 301.0;
        path.curvaturePerMeter = PropagationConstants::effectiveEarthCurvaturePerMeter(301.0);
        path.effectiveHeightsMeters = row.effectiveHeightsMeters;
        path.horizonDistancesMeters = row.horizonDistancesMeters;
        path.horizonAnglesRadians = row.horizonAnglesRadians;
        const auto estimate =
            TroposcatterRegime::estimate(withDerivedDistances(path), row.distanceMeters, std::nullopt);
        ASSERT_TRUE(estimate.frequencyGainDb) << row.name;
        EXPECT_NEAR(*estimate.frequencyGainDb, row.expectedFrequencyGainDb, 1e-3) << row.name;
        EXPECT_NEAR(estimate.attenuationDb, row.expectedAttenuationDb, 1e-3) << row.name;
    }
}

}  // namespace
}  // namespace kestrova::itm
