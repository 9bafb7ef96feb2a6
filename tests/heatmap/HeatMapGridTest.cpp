#include "heatmap/HeatMapGrid.h"
#include "heatmap/HeatMapRaster.h"

#include "geodesy/GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace kestrova {
namespace {

struct GridCase {
    const char* name;
    GeoCoordinate station;
    double radiusMeters;
    double postSpacingArcSeconds;
    int expectedCoarsening;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class HeatMapGridCovering : public ::testing::TestWithParam<GridCase> {};

TEST_P(HeatMapGridCovering, PixelCentresArePostsAndTheGridHoldsTheDisc) {
    const GridCase& c = GetParam();
    const HeatMapGrid grid = HeatMapGrids::covering(c.station, c.radiusMeters, c.postSpacingArcSeconds);
    EXPECT_EQ(grid.coarsening, c.expectedCoarsening) << grid;
    EXPECT_LE(grid.rows, HeatMapGrids::maximumSide);
    EXPECT_LE(grid.columns, HeatMapGrids::maximumSide);
    EXPECT_DOUBLE_EQ(grid.postSpacingArcSeconds(), c.postSpacingArcSeconds);
    // Whole posts from 0°, at the coarse spacing.
    const double postsPerDegree = 3600.0 / c.postSpacingArcSeconds;
    const double firstPost = grid.latitude(0) * postsPerDegree;
    EXPECT_NEAR(firstPost, std::round(firstPost), 1e-6);
    EXPECT_EQ(std::llround(firstPost) % grid.coarsening, 0);
    // The disc's northernmost, southernmost, easternmost and westernmost points lie inside.
    for (const double bearing : {0.0, 90.0, 180.0, 270.0}) {
        const GeoCoordinate edge = GeoMath::destination(c.station, bearing, c.radiusMeters);
        double longitude = edge.longitude;
        if (longitude < grid.longitude(0) - 180.0) longitude += 360.0;
        EXPECT_GE(grid.latitude(0), edge.latitude) << bearing;
        EXPECT_LE(grid.latitude(grid.rows - 1), edge.latitude) << bearing;
        EXPECT_LE(grid.longitude(0), longitude) << bearing;
        EXPECT_GE(grid.longitude(grid.columns - 1), longitude) << bearing;
    }
    EXPECT_EQ(HeatMapGrids::coarseningNotice(grid).empty(), grid.coarsening == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, HeatMapGridCovering,
    ::testing::Values(GridCase{"TenMilesOneArcSecond", {36.578581, -118.291995}, 16093.44, 1.0, 1},
                      GridCase{"TenMilesThreeArcSeconds", {36.578581, -118.291995}, 16093.44, 3.0, 1},
                      GridCase{"SouthernHemisphere", {-33.9, 18.4}, 25000.0, 3.0, 1},
                      // 200 km on one-arc-second posts would be 12 960 rows: every 4th post.
                      GridCase{"CappedAtTheLargestRadius", {36.578581, -118.291995}, 200000.0, 1.0, 4},
                      // Far north the parallels shrink and the columns outnumber the rows.
                      GridCase{"FarNorthWideInLongitude", {69.6, 18.9}, 60000.0, 1.0, 3},
                      GridCase{"AcrossTheAntimeridian", {-17.8, 179.95}, 20000.0, 3.0, 1}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(HeatMapGrid, CoarseningSaysSoInOneLine) {
    const HeatMapGrid grid = HeatMapGrids::covering({36.578581, -118.291995}, 200000.0, 1.0);
    EXPECT_EQ(HeatMapGrids::coarseningNotice(grid),
              "The heat map is capped at 4096 \u00d7 4096 pixels: it uses every 4th terrain post (124 m apart).");
}

TEST(HeatMapGrid, TheNoticeWritesTheCoarseningAsAnEnglishOrdinal) {
    const struct {
        int coarsening;
        const char* words;
    } cases[] = {
        {2, "every 2nd terrain post"},     {3, "every 3rd terrain post"},     {4, "every 4th terrain post"},
        {11, "every 11th terrain post"},   {12, "every 12th terrain post"},   {13, "every 13th terrain post"},
        {21, "every 21st terrain post"},   {22, "every 22nd terrain post"},   {23, "every 23rd terrain post"},
        {101, "every 101st terrain post"}, {111, "every 111th terrain post"}, {113, "every 113th terrain post"},
    };
    for (const auto& c : cases) {
        const HeatMapGrid grid{0, 0, c.coarsening / 3600.0, 100, 100, c.coarsening};
        EXPECT_NE(HeatMapGrids::coarseningNotice(grid).find(c.words), std::string::npos)
            << HeatMapGrids::coarseningNotice(grid);
    }
}

TEST(HeatMapGrid, ASmallerCapCoarsensByTheSmallestWholeFactorThatFits) {
    for (const int cap : {2, 3, 64, 500, 1000}) {
        SCOPED_TRACE(cap);
        const HeatMapGrid grid = HeatMapGrids::covering({36.5, -118.5}, 16093.44, 1.0, cap);
        EXPECT_LE(std::max(grid.rows, grid.columns), cap);
        if (grid.coarsening > 1) {
            const HeatMapGrid finer = HeatMapGrids::covering({36.5, -118.5}, 16093.44, 1.0 * (grid.coarsening - 1), 1 << 30);
            EXPECT_GT(std::max(finer.rows, finer.columns), cap) << "a finer whole factor fits";
        }
    }
}

TEST(HeatMapGrid, RefusesWhatNoGridCanCover) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Bad {
        GeoCoordinate station;
        double radius;
        double spacing;
        int cap;
    };
    const Bad cases[] = {
        {{36.5, -118.5}, 0.0, 1.0, 4096},      {{36.5, -118.5}, -5.0, 1.0, 4096},
        {{36.5, -118.5}, nan, 1.0, 4096},      {{36.5, -118.5}, infinity, 1.0, 4096},
        {{36.5, -118.5}, 2.0e6, 1.0, 4096},    {{36.5, -118.5}, 1.0e4, 0.0, 4096},
        {{36.5, -118.5}, 1.0e4, nan, 4096},    {{36.5, -118.5}, 1.0e4, 1.0, 1},
        {{91.0, -118.5}, 1.0e4, 1.0, 4096},    {{nan, -118.5}, 1.0e4, 1.0, 4096},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.station << " " << c.radius << " m " << c.spacing << "\" cap " << c.cap);
        EXPECT_THROW(HeatMapGrids::covering(c.station, c.radius, c.spacing, c.cap), HeatMapError);
    }
}

TEST(HeatMapGrid, AStationNearAPoleCoversEveryLongitude) {
    const HeatMapGrid grid = HeatMapGrids::covering({89.9, 10.0}, 50000.0, 3.0);
    EXPECT_GE(grid.longitude(grid.columns - 1) - grid.longitude(0), 359.9);
    EXPECT_LE(std::max(grid.rows, grid.columns), HeatMapGrids::maximumSide);
    EXPECT_LE(grid.latitude(0), 90.0 + grid.spacingDegrees);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

TEST(HeatMapRaster, FindsThePixelNearestACoordinateAndTellsNoDataFromNoSignal) {
    HeatMapRaster raster;
    // Across the antimeridian: columns run on past 180° east.
    raster.grid = HeatMapGrids::covering({-17.8, 179.99}, 3000.0, 3.0);
    raster.station = {-17.8, 179.99};
    raster.radiusMeters = 3000.0;
    const HeatMapGrid& grid = raster.grid;
    struct Case {
        GeoCoordinate at;
        std::optional<std::pair<int, int>> pixel;
    };
    const double s = grid.spacingDegrees;
    const Case cases[] = {
        {grid.centre(0, 0), std::pair{0, 0}},
        {{grid.latitude(3) + 0.4 * s, grid.longitude(5) - 0.4 * s}, std::pair{3, 5}},
        // The west half of column 0 is still column 0.
        {{grid.latitude(1), grid.longitude(0) - 0.4 * s}, std::pair{1, 0}},
        // The same meridian written west of 180°.
        {{grid.latitude(2), grid.longitude(grid.columns - 1) - 360.0}, std::pair{2, grid.columns - 1}},
        {{grid.latitude(0) + s, grid.longitude(0)}, std::nullopt},
        {{grid.latitude(0), grid.longitude(0) - s}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raster.pixelAt(c.at), c.pixel) << c.at;
    }
    EXPECT_TRUE(raster.covered(grid.rows / 2, grid.columns / 2));
    EXPECT_FALSE(raster.covered(0, 0));
}

}  // namespace
}  // namespace kestrova
