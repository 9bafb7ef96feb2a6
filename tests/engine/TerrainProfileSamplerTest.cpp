/*
 * Checks how a terrain profile is sampled: points at equal steps from the origin along a bearing,
 * each with the ground height from an elevation source. Fake sources stand in for real terrain and
 * make the height a function of the coordinate, so a height shows where it was taken. Together the
 * tests fix the positions, the exact handling of the origin, the order of the results under
 * out-of-order answers, the passing on of failures and the lower limit on the sample count.
 */
#include "engine/TerrainProfileSampler.h"

#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace kestrova {
namespace {

using namespace kestrova::testing;

// Remembers every coordinate it was asked for; the height is the latitude
// times 1000 plus the longitude, so each point's height identifies where it was taken.
class RecordingElevation final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override {
        // The lock keeps the list intact if the sampler asks for several points at the same time.
        std::lock_guard lock(mutex_);
        asked_.push_back(at);
        return heightAt(at);
    }
    // Static, so that a test can work out the expected height for a coordinate without adding a
    // request to the record.
    static double heightAt(const GeoCoordinate& at) { return at.latitude * 1000.0 + at.longitude; }
    std::vector<GeoCoordinate> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<GeoCoordinate> asked_;
};

// Both ends are samples, so the step is distance / (count - 1): 119000 m with 120 samples gives
// 1000 m. The last two cases lie at the 180 degree meridian, where longitudes change sign.
TEST(TerrainProfileSampler, SamplesAreEvenlySpacedAlongTheGreatCircle) {
    struct Case {
        const char* name;
        GeoCoordinate origin;
        double bearing, distance;
        int count;
    };
    const Case cases[] = {
        {"two samples", {36.578581, -118.291995}, 45.0, 10000.0, 2},
        {"every kilometre", {36.578581, -118.291995}, 355.0, 119000.0, 120},
        {"across the antimeridian", {0.5, 179.9}, 90.0, 50000.0, 11},
        {"from longitude 180", {-20.0, 180.0}, 270.0, 3000.0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = std::make_shared<RecordingElevation>();
        const TerrainProfileSampler sampler(recorder);
        const auto profile = sampler.sampleProfile(c.origin, c.bearing, c.distance, c.count, 10.0, 2.0, 27.185);

        EXPECT_EQ(profile.transmitterAntennaHeightAGL, 10.0);
        EXPECT_EQ(profile.receiverAntennaHeightAGL, 2.0);
        EXPECT_EQ(profile.frequencyMHz, 27.185);
        ASSERT_EQ(profile.points.size(), static_cast<std::size_t>(c.count));
        // Exactly one request per sample: no point is asked for twice or left out.
        ASSERT_EQ(recorder->asked().size(), static_cast<std::size_t>(c.count));

        const double step = c.distance / (c.count - 1);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            const double distance = i * step;
            // Exact equality requires the distance to be index times step; adding up the steps
            // could drift by rounding.
            EXPECT_EQ(profile.points[i].distanceMeters, distance);
            // The first sample has to be the origin as given, not the result of the formula for
            // distance 0.
            const GeoCoordinate expected = i == 0 ? c.origin : GeoMath::destination(c.origin, c.bearing, distance);
            EXPECT_EQ(profile.points[i].groundElevationMeters, RecordingElevation::heightAt(expected));
        }
        // The tolerance grows with the distance, since (count - 1) * step need not round back to
        // the exact length.
        EXPECT_NEAR(profile.totalDistanceMeters(), c.distance, 1e-9 * c.distance);
    }
}

TEST(TerrainProfileSampler, FirstPointIsTheOriginBitForBit) {
    // Longitude 180 would come back as -180 from the great-circle formula.
    auto recorder = std::make_shared<RecordingElevation>();
    const GeoCoordinate origin{-20.123456789, 180.0};
    (void)TerrainProfileSampler(recorder).sampleProfile(origin, 90.0, 1000.0, 3, 1.0, 1.0, 27.0);
    // Looks at the first request made, so the origin has to be asked for before the other points.
    const auto asked = recorder->asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().latitude, origin.latitude);
    EXPECT_EQ(asked.front().longitude, 180.0);
}

// The step is 0 here, yet all five samples must exist and be asked for. The longitude of 180
// exposes a sample that went through the great-circle formula instead of using the origin
// directly.
TEST(TerrainProfileSampler, ZeroDistancePutsEverySampleAtTheOrigin) {
    auto recorder = std::make_shared<RecordingElevation>();
    const GeoCoordinate origin{45.0, 180.0};
    const auto profile = TerrainProfileSampler(recorder).sampleProfile(origin, 30.0, 0.0, 5, 1.0, 1.0, 27.0);
    ASSERT_EQ(profile.points.size(), 5u);
    for (const auto& point : profile.points) EXPECT_EQ(point.distanceMeters, 0.0);
    const auto asked = recorder->asked();
    ASSERT_EQ(asked.size(), 5u);
    for (const auto& at : asked) {
        EXPECT_EQ(at.latitude, origin.latitude);
        EXPECT_EQ(at.longitude, origin.longitude);
    }
}

// Going north, the height rises by 1000 / 111194.93 * 1e5, about 899 m per sample. Two swapped
// answers would break the rising order and miss the 1 m tolerance by far.
TEST(TerrainProfileSampler, ElevationsLandAtTheirIndexEvenWhenAnswersArriveOutOfOrder) {
    auto height = [](const GeoCoordinate& at) { return (at.latitude - 10.0) * 1.0e5; };
    auto scrambled = std::make_shared<ScramblingElevation>(std::make_shared<FunctionElevation>(height),
                                                           std::chrono::microseconds(200));
    const auto profile = TerrainProfileSampler(scrambled).sampleProfile({10.0, 5.0}, 0.0, 20000.0, 21, 1, 1, 27);
    ASSERT_EQ(profile.points.size(), 21u);
    for (std::size_t i = 1; i < profile.points.size(); ++i) {
        EXPECT_GT(profile.points[i].groundElevationMeters, profile.points[i - 1].groundElevationMeters);
        EXPECT_NEAR(profile.points[i].groundElevationMeters, i * 1000.0 / 111194.93 * 1.0e5, 1.0);
    }
}

// Latitude 10.05 is about 5.6 km north of the start, so samples 0 to 5 succeed and those from 6 km
// on fail. Every failure carries the same text, so it does not matter which one is reported.
TEST(TerrainProfileSampler, AnElevationFailurePropagatesUnchanged) {
    auto counting = std::make_shared<CountingElevation>(std::make_shared<FlatElevation>(0.0));
    auto failing = std::make_shared<FailingElevation>(
        counting, [](const GeoCoordinate& at) { return at.latitude > 10.05; }, "tile N10E005 unavailable");
    const TerrainProfileSampler sampler(failing);
    // A try block is used instead of EXPECT_THROW because the message has to be checked as well as
    // the type.
    try {
        (void)sampler.sampleProfile({10.0, 5.0}, 0.0, 20000.0, 21, 1, 1, 27);
        FAIL() << "no failure";
    } catch (const FakeElevationFailure& failure) {
        EXPECT_STREQ(failure.what(), "tile N10E005 unavailable");
    }
}

// A single sample would leave no interval to divide the distance by, so the call ends the program
// instead of returning a profile.
TEST(TerrainProfileSamplerDeathTest, FewerThanTwoSamplesStopsTheProgram) {
    // This style runs the statement in a freshly started process, which avoids forking while other
    // threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TerrainProfileSampler sampler(std::make_shared<FlatElevation>(0.0));
    EXPECT_DEATH((void)sampler.sampleProfile({0, 0}, 0, 1000, 1, 1, 1, 27), "below 2");
    EXPECT_DEATH((void)sampler.sampleProfile({0, 0}, 0, 1000, 0, 1, 1, 27), "below 2");
}

}  // namespace
}  // namespace kestrova
