#include "relief/ReliefRenderer.h"

#include "engine/CoverageCancelled.h"
#include "engine/WorkerPool.h"
#include "relief/ReliefGrid.h"
#include "support/FakeElevationSources.h"
#include "support/FanOutCases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ios>
#include <mutex>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::FunctionElevation;

constexpr double oneDegree = std::numbers::pi / 180.0;
const GeoArea area{45.0, 7.0, 45.1, 7.14};

// Grey, opaque, no exaggeration: a pixel's grey level is 255 × the illumination.
ReliefStyle measuringStyle() {
    ReliefStyle style;
    style.hypsometricTint = false;
    style.opacity = 1.0;
    style.verticalExaggeration = 1.0;
    style.rowSpacing = ReliefRowSpacing::equalLatitude;
    style.threadCount = 2;
    return style;
}

std::uint32_t grey(std::uint32_t pixel) { return pixel & 0xFF; }

// Metres east and north of the area's south-west corner.
double metersEast(const GeoCoordinate& at) {
    return (at.longitude - area.westDegrees) * ReliefGrid::metersPerDegree() * std::cos(at.latitude * oneDegree);
}
double metersNorth(const GeoCoordinate& at) { return (at.latitude - area.southDegrees) * ReliefGrid::metersPerDegree(); }

// A plane of `slopeDegrees` that falls toward `facingDegrees`.
FunctionElevation plane(double slopeDegrees, double facingDegrees) {
    const double rise = std::tan(slopeDegrees * oneDegree);
    return FunctionElevation([=](const GeoCoordinate& at) {
        return 1000.0 - rise * (std::sin(facingDegrees * oneDegree) * metersEast(at) +
                                std::cos(facingDegrees * oneDegree) * metersNorth(at));
    });
}

TEST(ReliefRendererTest, FlatGroundIsOneUniformShade) {
    testing::FlatElevation flat(350.0);
    const ArgbImage image = renderRelief(flat, area, 64, 48, measuringStyle());
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    ASSERT_EQ(image.argb.size(), 64u * 48u);
    const std::uint32_t expected = 0xFF000000u | 0x00B4B4B4u;  // 255 × sin 45° = 180
    for (const std::uint32_t pixel : image.argb) ASSERT_EQ(pixel, expected);
}

TEST(ReliefRendererTest, TiltedPlanesAreShadedByTheCosineToTheSunEdgesIncluded) {
    // Each slope is checked on every pixel: the edge pixels, with one-sided
    // differences, must see the same plane as the inner ones.
    struct Case {
        double slopeDegrees, facingDegrees, expectedIllumination;
    };
    for (const Case& c : {Case{20.0, 315.0, std::cos(25.0 * oneDegree)}, Case{20.0, 135.0, std::cos(65.0 * oneDegree)},
                          Case{10.0, 315.0, std::cos(35.0 * oneDegree)}, Case{10.0, 135.0, std::cos(55.0 * oneDegree)}}) {
        FunctionElevation ground = plane(c.slopeDegrees, c.facingDegrees);
        const ArgbImage image = renderRelief(ground, area, 40, 30, measuringStyle());
        for (const std::uint32_t pixel : image.argb) {
            ASSERT_NEAR(grey(pixel), 255.0 * c.expectedIllumination, 1.0)
                << c.slopeDegrees << "° facing " << c.facingDegrees;
        }
    }
    FunctionElevation towardSun = plane(20.0, 315.0);
    FunctionElevation awayFromSun = plane(20.0, 135.0);
    const double ratio = static_cast<double>(grey(renderRelief(towardSun, area, 8, 8, measuringStyle()).pixel(4, 4))) /
                         grey(renderRelief(awayFromSun, area, 8, 8, measuringStyle()).pixel(4, 4));
    EXPECT_NEAR(ratio, std::cos(25.0 * oneDegree) / std::cos(65.0 * oneDegree), 0.02);
}

TEST(ReliefRendererTest, AConeIsLitOnItsNorthWesternSide) {
    const GeoCoordinate summit{45.05, 7.07};
    FunctionElevation cone([&](const GeoCoordinate& at) {
        const double east = metersEast(at) - metersEast(summit);
        const double north = metersNorth(at) - metersNorth(summit);
        return std::max(0.0, 2000.0 - 0.5 * std::hypot(east, north));
    });
    const int side = 101;
    const ArgbImage image = renderRelief(cone, area, side, side, measuringStyle());
    // Eight points around the summit, one per compass direction, 30 pixels out.
    struct Direction {
        const char* name;
        int dx, dy;  // dy grows southward
    };
    const std::vector<Direction> directions{{"N", 0, -1}, {"NE", 1, -1}, {"E", 1, 0},  {"SE", 1, 1},
                                            {"S", 0, 1},  {"SW", -1, 1}, {"W", -1, 0}, {"NW", -1, -1}};
    const int centre = side / 2;
    const auto shadeToward = [&](const Direction& d) {
        const double reach = 30.0 / std::hypot(d.dx, d.dy);
        return grey(image.pixel(centre + static_cast<int>(std::lround(d.dx * reach)),
                                centre + static_cast<int>(std::lround(d.dy * reach))));
    };
    const std::uint32_t northWest = shadeToward(directions.back());
    for (const Direction& d : directions) {
        if (std::string(d.name) != "NW") {
            EXPECT_LT(shadeToward(d), northWest) << d.name;
        }
    }
    // The flanks slope atan 0.5 = 26.6°: lit at 45° − 26.6° on the sunny side, 45° + 26.6° on the other.
    const double flank = std::atan(0.5) / oneDegree;
    EXPECT_NEAR(northWest, 255.0 * std::cos((45.0 - flank) * oneDegree), 1.0);
    EXPECT_NEAR(shadeToward(directions[3]), 255.0 * std::cos((45.0 + flank) * oneDegree), 1.0);
}

TEST(ReliefRendererTest, ReadsOnlyInsideTheAreaAndLeavesCellsNotHeldTransparent) {
    // Terrain held only east of 7.07°; beyond it the source answers NaN.
    std::mutex mutex;
    std::vector<GeoCoordinate> asked;
    FunctionElevation halfHeld([&](const GeoCoordinate& at) {
        {
            const std::lock_guard lock(mutex);
            asked.push_back(at);
        }
        return at.longitude >= 7.07 ? 500.0 : std::nan("");
    });
    const ArgbImage image = renderRelief(halfHeld, area, 20, 10, measuringStyle());
    for (const GeoCoordinate& at : asked) {
        ASSERT_GT(at.latitude, area.southDegrees);
        ASSERT_LT(at.latitude, area.northDegrees);
        ASSERT_GT(at.longitude, area.westDegrees);
        ASSERT_LT(at.longitude, area.eastDegrees);
    }
    EXPECT_EQ(asked.size(), 200u);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            // Held pixels beside the transparent ones stay as flat as the rest.
            EXPECT_EQ(image.pixel(column, row), column < 10 ? 0u : 0xFFB4B4B4u) << column << "," << row;
        }
    }
}

TEST(ReliefRendererTest, RowsFollowTheWebMercatorSpacingUnlessToldOtherwise) {
    const GeoArea wide{40.0, 7.0, 50.0, 8.0};
    const auto mercator = ReliefGrid::rowLatitudes(wide, 2, ReliefRowSpacing::webMercator);
    const auto even = ReliefGrid::rowLatitudes(wide, 2, ReliefRowSpacing::equalLatitude);
    EXPECT_DOUBLE_EQ(even[0], 47.5);
    EXPECT_DOUBLE_EQ(even[1], 42.5);
    // Mercator stretches the north: its rows lie nearer the northern edge.
    EXPECT_GT(mercator[0], 47.5);
    EXPECT_GT(mercator[1], 42.5);
    EXPECT_NEAR(ReliefGrid::rowLatitudes({-10.0, 0.0, 10.0, 1.0}, 1, ReliefRowSpacing::webMercator)[0], 0.0, 1e-12);
}

TEST(ReliefRendererTest, StyleSetsOpacityAndTint) {
    testing::FlatElevation flat(100.0);
    ReliefStyle style;
    style.opacity = 0.55;
    const std::uint32_t pixel = renderRelief(flat, area, 4, 4, style).pixel(1, 1);
    EXPECT_EQ(pixel >> 24, 140u);  // 0.55 × 255
    EXPECT_EQ(pixel & 0xFFFFFFu, 0x83AD68u);  // flat ground keeps its tint
}

TEST(ReliefRendererTest, GroundJustAboveSeaLevelHasTheLandColour) {
    ReliefStyle style = measuringStyle();
    style.hypsometricTint = true;
    const struct {
        double heightMeters;
        std::uint32_t colour;
    } rows[] = {{-5.0, 0xA8C8E0u}, {0.0, 0xA8C8E0u}, {0.5, 0x70A060u}, {100.0, 0x83AD68u}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.heightMeters);
        testing::FlatElevation flat(row.heightMeters);
        const std::uint32_t pixel = renderRelief(flat, area, 4, 4, style).pixel(1, 1);
        EXPECT_EQ(pixel, 0xFF000000u | row.colour) << std::hex << pixel;
    }
}

TEST(ReliefRendererTest, AutomaticExaggerationGrowsWithThePixelSizeUpToTen) {
    const struct {
        double pixelMeters, exaggeration;
    } rows[] = {{3.0, 1.0}, {6.0, 1.0}, {24.0, 2.0}, {96.0, 4.0}, {384.0, 8.0}, {600.0, 10.0}, {2400.0, 10.0}};
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(automaticExaggeration(row.pixelMeters), row.exaggeration) << row.pixelMeters << " m";
    }
}

TEST(ReliefRendererTest, BadRequestsGiveTransparentImagesAndFailuresPropagate) {
    testing::FlatElevation flat(100.0);
    for (const GeoArea& bad : {GeoArea{45.1, 7.0, 45.0, 7.1}, GeoArea{45.0, 7.0, 45.1, 7.0},
                               GeoArea{std::nan(""), 7.0, 45.1, 7.1}, GeoArea{-95.0, 7.0, 45.1, 7.1}}) {
        const ArgbImage image = renderRelief(flat, bad, 5, 5);
        ASSERT_EQ(image.argb.size(), 25u) << bad;
        for (const std::uint32_t pixel : image.argb) ASSERT_EQ(pixel, 0u) << bad;
    }
    const ArgbImage clamped = renderRelief(flat, area, -3, 100000);
    EXPECT_EQ(clamped.width, 1);
    EXPECT_EQ(clamped.height, 8192);

    auto inner = std::make_shared<testing::FlatElevation>(100.0);
    testing::FailingElevation failing(inner, [](const GeoCoordinate& at) { return at.latitude > 45.09; });
    EXPECT_THROW(renderRelief(failing, area, 64, 64), testing::FakeElevationFailure);
}

// Rolling heights, read a row at a time; the row `stopAtRow` (counted as read)
// requests `stop` once it has been read, and ends normally.
class StoppingRows final : public ElevationProviding {
public:
    StoppingRows(std::stop_source& stop, int stopAtRow) : stop_(stop), stopAtRow_(stopAtRow) {}

    double elevationMeters(const GeoCoordinate& at) override {
        return 300.0 + 200.0 * std::sin(at.latitude * 400.0) * std::cos(at.longitude * 300.0);
    }
    void elevationsAlongParallel(double latitude, std::span<const double> longitudes,
                                 std::span<double> meters) override {
        for (std::size_t i = 0; i < longitudes.size(); ++i) meters[i] = elevationMeters({latitude, longitudes[i]});
        if (++rowsRead_ == stopAtRow_) stop_.request_stop();
    }
    int rowsRead() const { return rowsRead_.load(); }

private:
    std::stop_source& stop_;
    const int stopAtRow_;
    std::atomic<int> rowsRead_{0};
};

class ReliefFanOut : public ::testing::TestWithParam<int> {
protected:
    WorkerPool pool;
    ReliefStyle style() const {
        ReliefStyle style = measuringStyle();
        style.threadCount = GetParam();
        return style;
    }
};

TEST_P(ReliefFanOut, RowsInParallelMakeTheLoneThreadsPicture) {
    std::stop_source never;
    StoppingRows heights(never, -1);
    const ArgbImage alone = renderRelief(heights, area, 40, 50, measuringStyle());
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        ASSERT_EQ(renderRelief(heights, area, 40, 50, style(), {}, &pool).argb, alone.argb);
    }
}

TEST_P(ReliefFanOut, AStopBeforeTheCallReturnsThrowsTheCancellation) {
    constexpr int rows = 50;
    // The row whose reading requests the stop; 0: requested before the call.
    for (const int stopAtRow : {0, 1, rows / 2, rows}) {
        SCOPED_TRACE(stopAtRow);
        for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
            std::stop_source stop;
            if (stopAtRow == 0) stop.request_stop();
            StoppingRows heights(stop, stopAtRow);
            EXPECT_THROW(renderRelief(heights, area, 40, rows, style(), stop.get_token(), &pool), CoverageCancelled);
            if (stopAtRow == 0) {
                EXPECT_EQ(heights.rowsRead(), 0);
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ReliefRendererTest, ReliefFanOut, ::testing::ValuesIn(testing::fanOutWorkerCounts),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

}  // namespace
}  // namespace kestrova
