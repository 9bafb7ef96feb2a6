/*
 * Checks the line-of-sight score, which is the smallest clearance of the straight ray above the
 * bulge-raised terrain, in percent of a radius that depends on wavelength and position, or 100
 * when no point between the ends can be tested. A table of worked examples fixes the values, and
 * referenceScore repeats the calculation one point at a time for random profiles. Those profiles
 * are cut to every length, and the model must agree with the reference bit for bit. The same
 * generator is used to hold blockingPoint to the sign of clearancePercent. The other tests vary
 * ridge position, transmitter height and site parameters.
 */
#include "engine/SimpleLOSModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace kestrova {
namespace {

constexpr double cbMHz = 27.185;

SiteParameters anySite() {
    return SiteParameters{{36.5, -118.3}, 10.0, 0.0, 4.0, cbMHz, 10.0, PropagationModelType::simpleLineOfSight,
                          2.0, 0.0};
}

// Spreads the points evenly with both ends included, so count must be at least 2; 10000 m with 120
// points gives steps of about 84 m.
TerrainProfile flat(double rangeMeters, int count, double txAGL, double rxAGL) {
    TerrainProfile profile{{}, txAGL, rxAGL, cbMHz};
    for (int i = 0; i < count; ++i) profile.points.push_back({i * (rangeMeters / (count - 1)), 0.0});
    return profile;
}

struct ScoreCase {
    const char* name;
    TerrainProfile profile;
    double score;
    double tolerance;
};

// Lets GoogleTest print a failing parameter by its name; it must stay in the namespace of
// ScoreCase to be found.
std::ostream& operator<<(std::ostream& out, const ScoreCase& c) { return out << c.name; }

class SimpleLOSScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SimpleLOSScore, MatchesTheWorkedExamples) {
    const auto& c = GetParam();
    EXPECT_NEAR(SimpleLOSModel().evaluate(c.profile, anySite()), c.score, c.tolerance);
}

constexpr double nanGround = std::numeric_limits<double>::quiet_NaN();

// Worked example for 10 km with the point in the middle: the bulge is 5000 * 5000 / 16989333 =
// 1.47 m and the radius is sqrt(11.028 * 2500) = 166.0 m. Antennas at 10 m give (10 - 1.47) /
// 166.0 = 5.14 %, a 20 m ridge gives -6.91 %, and masts of 300 m give 179.79 %, so the score is
// not capped at 100.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SimpleLOSScore,
    ::testing::Values(
        ScoreCase{"one point", {{{0, 500}}, 10, 10, cbMHz}, 100, 0},
        ScoreCase{"two points", {{{0, 0}, {10000, 900}}, 10, 10, cbMHz}, 100, 0},
        ScoreCase{"last distance zero", {{{0, 0}, {0, 900}, {0, 0}}, 10, 10, cbMHz}, 100, 0},
        ScoreCase{"no testable intermediate point", {{{0, 0}, {0, 900}, {10000, 0}}, 10, 10, cbMHz}, 100, 0},
        ScoreCase{"ridge above the ray", {{{0, 0}, {5000, 20}, {10000, 0}}, 10, 10, cbMHz}, -6.91, 0.005},
        ScoreCase{"bulge only", {{{0, 0}, {5000, 0}, {10000, 0}}, 10, 10, cbMHz}, 5.14, 0.005},
        ScoreCase{"flat 10 km, 120 points", flat(10000, 120, 10, 10), 5.14, 0.005},
        ScoreCase{"flat 30 km beyond the horizon", flat(30000, 120, 10, 2), -2.667, 0.0005},
        ScoreCase{"NaN ground is skipped", {{{0, 0}, {2500, nanGround}, {5000, 0}, {10000, 0}}, 10, 10, cbMHz}, 5.14,
                  0.005},
        ScoreCase{"tall masts clear fully", {{{0, 0}, {5000, 0}, {10000, 0}}, 300, 300, cbMHz}, 179.79, 0.01}));

// The score worked out one point at a time, step by step as the model is defined.
double referenceScore(const TerrainProfile& profile) {
    const auto& p = profile.points;
    const std::size_t n = p.size();
    // With fewer than three points there is nothing between the antennas to test.
    if (n < 3) return 100;
    const double total = p[n - 1].distanceMeters;
    // The negated comparison also catches a NaN distance, which total <= 0 would let through.
    if (!(total > 0)) return 100;
    const double txASL = p[0].groundElevationMeters + profile.transmitterAntennaHeightAGL;
    const double rxASL = p[n - 1].groundElevationMeters + profile.receiverAntennaHeightAGL;
    const double wavelength = 299792458.0 / (profile.frequencyMHz * 1000000.0);
    // The largest finite double stands for "no point tested yet" and is turned into 100 at the
    // end.
    double worst = 1.7976931348623157e308;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double d1 = p[k].distanceMeters;
        if (!(d1 > 0)) continue;
        const double d2 = total - d1;
        if (!(d2 > 0)) continue;
        const double terrain = p[k].groundElevationMeters + d1 * d2 / 16989333.333333332;
        const double r1 = std::sqrt(wavelength * d1 * d2 / (d1 + d2));
        if (!(r1 > 0)) continue;
        // The order of the operations matters: the results are compared bit for bit, and an
        // algebraically equal form could round differently.
        const double ray = (d1 / total) * (rxASL - txASL) + txASL;
        const double clearance = (ray - terrain) / r1 * 100;
        // A NaN clearance compares false here, which is how a point with NaN ground drops out
        // without a check of its own.
        if (clearance < worst) worst = clearance;
    }
    return worst == 1.7976931348623157e308 ? 100 : worst;
}

// Forty random profiles of 3 to 2 + `lengths` points 950 m apart, heights up to
// `maxHeightMeters`, the transmitter one metre higher each time; every fourth
// has a NaN height, every fourth an untestable point at distance 0, every
// fourth a point with d2 = 0.
struct AwkwardProfiles {
    unsigned seed;
    double maxHeightMeters;
    double firstTransmitterAGL;
    double receiverAGL;
    int lengths;
};

// The seed is fixed, so a failing profile comes back on the next run with the same standard
// library. The heights are drawn before a profile is spoiled, so the special cases do not shift
// the random sequence.
std::vector<TerrainProfile> awkwardProfiles(const AwkwardProfiles& kind) {
    std::mt19937 random(kind.seed);
    std::uniform_real_distribution<double> height(0.0, kind.maxHeightMeters);
    std::vector<TerrainProfile> profiles;
    for (int trial = 0; trial < 40; ++trial) {
        TerrainProfile profile{{}, kind.firstTransmitterAGL + trial, kind.receiverAGL, cbMHz};
        const int count = 3 + trial % kind.lengths;
        for (int i = 0; i < count; ++i) profile.points.push_back({i * 950.0, height(random)});
        if (trial % 4 == 1) profile.points[1].groundElevationMeters = nanGround;
        if (trial % 4 == 2) profile.points[1].distanceMeters = 0.0;                       // untestable point
        // Moves the last intermediate point onto the receiver's distance; the product matches the
        // one used for the last point, so d2 is exactly 0.
        if (trial % 4 == 3) profile.points[count - 2].distanceMeters = 950.0 * (count - 1);  // d2 = 0
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

// Each cut makes its last point the new receiver end, so one profile tests many ray slopes. Cuts
// with one or two points take the early return of 100.
TEST(SimpleLOSModel, EveryPrefixScoresExactlyAsPointByPoint) {
    for (const TerrainProfile& profile : awkwardProfiles({20261216, 400.0, 10.0, 2.0, 9})) {
        for (std::size_t last = 0; last < profile.points.size(); ++last) {
            SCOPED_TRACE(::testing::PrintToString(profile) + " up to " + std::to_string(last));
            const auto prefix = profile.truncated(last);
            // Comparing the bits also tells 0.0 from -0.0, which a comparison of doubles would
            // treat as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(SimpleLOSModel().evaluate(prefix, anySite())),
                      std::bit_cast<std::uint64_t>(referenceScore(prefix)));
        }
    }
}

// The first try may change which blocking point is returned, but not whether one is found. Low
// transmitters, from 2 m up, and hills up to 120 m are used here.
TEST(SimpleLOSModel, BlockingPointIsFoundExactlyWhenTheScoreIsNegativeWhateverTheFirstTry) {
    for (const TerrainProfile& profile : awkwardProfiles({20261217, 120.0, 2.0, 1.5, 11})) {
        for (std::size_t last = 0; last < profile.points.size(); ++last) {
            const auto prefix = profile.truncated(last);
            // Written as a negation so that a NaN clearance would count as blocked; exactly 0
            // counts as clear.
            const bool blocked = !(SimpleLOSModel::clearancePercent(prefix) >= 0.0);
            // Runs past the end of the prefix on purpose: a first try that is no valid index must
            // still give the right answer.
            for (std::size_t firstTry = 0; firstTry <= last + 2; ++firstTry) {
                SCOPED_TRACE(::testing::PrintToString(profile) + " up to " + std::to_string(last) + ", first try " +
                             std::to_string(firstTry));
                const std::optional<std::size_t> point = SimpleLOSModel::blockingPoint(prefix, firstTry);
                EXPECT_EQ(point.has_value(), blocked);
                if (point) {
                    // The two ends carry the antennas and can never be the blocking point.
                    EXPECT_GE(*point, 1u);
                    EXPECT_LT(*point, last);
                }
            }
        }
    }
}

// The added flat points clear the ray by about 6 %, well above the ridge's -6.91 %, so they must
// not change the minimum, whether they come before or after the ridge.
TEST(SimpleLOSModel, WorstPointDecidesWhereverItIs) {
    // The ridge moves along the path; the score is always the ridge's.
    const TerrainProfile ridge{{{0, 0}, {5000, 20}, {10000, 0}}, 10, 10, cbMHz};
    const double ridgeOnly = SimpleLOSModel().evaluate(ridge, anySite());
    const TerrainProfile ridgeFirst{{{0, 0}, {5000, 20}, {7500, 0}, {10000, 0}}, 10, 10, cbMHz};
    const TerrainProfile ridgeLast{{{0, 0}, {2500, 0}, {5000, 20}, {10000, 0}}, 10, 10, cbMHz};
    EXPECT_DOUBLE_EQ(SimpleLOSModel().evaluate(ridgeFirst, anySite()), ridgeOnly);
    EXPECT_DOUBLE_EQ(SimpleLOSModel().evaluate(ridgeLast, anySite()), ridgeOnly);
}

// Raising the transmitter lifts the ray at every intermediate point while terrain and radius stay
// the same. At 6 km of 10, each extra metre lifts it by 0.4 m.
TEST(SimpleLOSModel, HigherTransmitterNeverLowersTheScore) {
    const TerrainProfile hills{{{0, 50}, {2000, 80}, {4000, 30}, {6000, 95}, {8000, 40}, {10000, 60}}, 0, 2, cbMHz};
    // Minus infinity lets the first height pass whatever its score.
    double previous = -std::numeric_limits<double>::infinity();
    for (double height = 0; height <= 200; height += 5) {
        SCOPED_TRACE(height);
        auto profile = hills;
        profile.transmitterAntennaHeightAGL = height;
        const double score = SimpleLOSModel().evaluate(profile, anySite());
        EXPECT_GE(score, previous);
        previous = score;
    }
}

// Every field differs from anySite, and the result must be exactly equal: heights and frequency
// come from the profile alone.
TEST(SimpleLOSModel, IgnoresEverySiteParameter) {
    const auto profile = flat(30000, 120, 10, 2);
    const double reference = SimpleLOSModel().evaluate(profile, anySite());
    auto other = SiteParameters{{-10, 20}, 300, 9, 1000, 440, 1, PropagationModelType::terrainDiffraction, 50, 12};
    EXPECT_EQ(SimpleLOSModel().evaluate(profile, other), reference);
}

}  // namespace
}  // namespace kestrova
