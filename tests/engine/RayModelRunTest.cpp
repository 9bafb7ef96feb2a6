// A calculation with a model that scores whole rays read finer than the fan.
#include "engine/CoverageCalculator.h"

#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace kestrova {
namespace {

using namespace kestrova::testing;

const GeoCoordinate raySite{36.578581, -118.291995};

SiteParameters withRangeKm(double km) {
    return SiteParameters{raySite, 10.0, 0.0, 4.0, 27.185, km, PropagationModelType::simpleLineOfSight, 10.0, 0.0};
}

CoverageBand rayBand(const char* id, int strength, double minimumScore) {
    return CoverageBand{id, id, strength, minimumScore, {0.1, 0.2, 0.3, 0.4}};
}

TEST(RayModelRun, SubdivisionKeepsTheRaysPointsWithinTheSpacing) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double rangeKm;
        double spacingMeters;
        int subdivision;
    };
    // 119 fan steps: 16.09344 km gives 135.2 m steps, 11.9 km gives 100 m.
    for (const Case& c : {Case{16.09344, 30.0, 5}, Case{11.9, 25.0, 4}, Case{11.9, 25.000001, 4},
                          Case{11.9, 24.999999, 5}, Case{11.9, 100.0, 1}, Case{11.9, 500.0, 1},
                          Case{11.9, 0.0, 1}, Case{11.9, -30.0, 1}, Case{11.9, nan, 1}, Case{11.9, infinity, 1},
                          Case{0.0, 30.0, 1}, Case{200.0, 30.0, 57}, Case{200.0, 0.001, 100},
                          Case{infinity, 30.0, 1}, Case{nan, 30.0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.rangeKm << " km, " << c.spacingMeters << " m");
        EXPECT_EQ(calculator.raySubdivision(withRangeKm(c.rangeKm), c.spacingMeters), c.subdivision);
    }
}

// Records the rays it is given and scores sample n with -n, so that band
// boundaries show which fan samples a band reached.
class RecordingRayModel final : public RayModel {
public:
    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters&,
                      std::span<double> scores) const override {
        for (std::size_t n = 1; n <= scores.size(); ++n) scores[n - 1] = -static_cast<double>(n);
        const std::lock_guard lock(mutex_);
        rays_.push_back({ray.points.size(), stride, scores.size(), ray.totalDistanceMeters()});
    }

    struct Seen {
        std::size_t points;
        std::size_t stride;
        std::size_t scores;
        double lengthMeters;
    };
    std::vector<Seen> rays() const {
        const std::lock_guard lock(mutex_);
        return rays_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<Seen> rays_;
};

TEST(RayModelRun, RaysAreReadFinerButBoundariesAreTheFansSamples) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 6;
    const RecordingRayModel model;
    const SiteParameters parameters = withRangeKm(11.9);  // 100 m fan steps
    const auto result =
        calculator.computeCoverage(parameters, model, 30.0, {rayBand("near", 2, -3.0), rayBand("all", 1, -1e9)});

    ASSERT_EQ(model.rays().size(), 6u);
    for (const auto& ray : model.rays()) {
        EXPECT_EQ(ray.stride, 4u);
        EXPECT_EQ(ray.points, 119u * 4u + 1u);
        EXPECT_EQ(ray.scores, 119u);
        EXPECT_NEAR(ray.lengthMeters, 11900.0, 1e-6);
    }
    ASSERT_EQ(result.bearingSamples.size(), 6u);
    for (const auto& sample : result.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_NEAR(sample.bandBoundaries.at("near"), 300.0, 1e-9);  // samples 1 to 3
        EXPECT_NEAR(sample.bandBoundaries.at("all"), 11900.0, 1e-9);
    }
}

TEST(RayModelRun, ARayOfOneSubdivisionIsTheBearingProfile) {
    auto ground = std::make_shared<FunctionElevation>(
        [](const GeoCoordinate& at) { return 100.0 + 50.0 * std::sin(GeoMath::distanceMeters(raySite, at) / 700.0); });
    const CoverageCalculator calculator(ground, testing::workerCount());
    const SiteParameters parameters = withRangeKm(12.0);
    EXPECT_EQ(calculator.rayProfile(parameters, 35.0, 1), calculator.bearingProfile(parameters, 35.0));

    // A finer ray passes through the fan's own sample points.
    const TerrainProfile fan = calculator.bearingProfile(parameters, 35.0);
    const TerrainProfile ray = calculator.rayProfile(parameters, 35.0, 3);
    ASSERT_EQ(ray.points.size(), 3 * (fan.points.size() - 1) + 1);
    for (std::size_t n = 0; n < fan.points.size(); ++n) {
        EXPECT_NEAR(ray.points[3 * n].distanceMeters, fan.points[n].distanceMeters, 1e-9);
        EXPECT_NEAR(ray.points[3 * n].groundElevationMeters, fan.points[n].groundElevationMeters, 1e-6);
    }
}

}  // namespace
}  // namespace kestrova
