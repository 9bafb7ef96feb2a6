#include "ui/map/MapPicturePlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

TEST(MapPicturePlacement, SizesAndZoomFollowWebMercator) {
    // One degree of longitude is 256 * 2^z / 360 map pixels at zoom z; a degree of
    // latitude is longer by 1 / cos(latitude).
    const struct {
        const char* name;
        GeoArea area;
        int longerSide;
        int width;
        int height;
        double zoom;
    } cases[] = {
        {"equator", {-0.5, 10.0, 0.5, 11.0}, 1024, 1024, 1024, std::log2(1024.0 * 360.0 / 256.0)},
        {"sixty north, taller than wide", {59.5, 10.0, 60.5, 11.0}, 1024, 512, 1024, std::log2(512.0 * 360.0 / 256.0)},
        {"wide strip", {-0.25, 0.0, 0.25, 2.0}, 800, 800, 200, std::log2(400.0 * 360.0 / 256.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = MapPicturePlacements::place(c.area, c.longerSide);
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->area, c.area);
        EXPECT_NEAR(placement->widthPixels, c.width, 2);
        EXPECT_NEAR(placement->heightPixels, c.height, 2);
        EXPECT_NEAR(placement->zoomLevel, c.zoom, 0.01);
        EXPECT_NEAR(placement->itemWidth, placement->widthPixels, 0.5);
        EXPECT_NEAR(placement->itemHeight, placement->heightPixels, 0.5);
    }
}

TEST(MapPicturePlacement, UnusableAreasAndSizesPlaceNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        GeoArea area;
        int side;
    } cases[] = {
        {"inverted latitudes", {1.0, 0.0, 0.0, 1.0}, 512},
        {"inverted longitudes", {0.0, 1.0, 1.0, 0.0}, 512},
        {"empty", {0.0, 0.0, 0.0, 1.0}, 512},
        {"not a number", {nan, 0.0, 1.0, 1.0}, 512},
        {"infinite", {0.0, 0.0, 1.0, std::numeric_limits<double>::infinity()}, 512},
        {"beyond the map's top", {86.0, 0.0, 89.0, 1.0}, 512},
        {"no pixels", {0.0, 0.0, 1.0, 1.0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MapPicturePlacements::place(c.area, c.side).has_value());
    }
}

TEST(MapPicturePlacement, TheAnalysisAreaIsTheResultsFraming) {
    CoverageResult result;
    result.siteParameters.location = GeoCoordinate{36.5, -118.3};
    result.siteParameters.maxAnalysisRangeKm = 16.0;
    const GeoArea area = MapPicturePlacements::analysisArea(result);
    // 2.2 times the range across, in degrees of 111 km, widened by 1 / cos(latitude).
    const double halfLatitude = 16.0 * 1.1 / 111.0;
    EXPECT_NEAR(area.southDegrees, 36.5 - halfLatitude, 1e-9);
    EXPECT_NEAR(area.northDegrees, 36.5 + halfLatitude, 1e-9);
    EXPECT_NEAR(area.eastDegrees - area.westDegrees, 2.0 * halfLatitude / std::cos(36.5 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR((area.eastDegrees + area.westDegrees) / 2.0, -118.3, 1e-9);
}

TEST(MapPicturePlacement, AnIdleMapAsksForReliefOnlyWhereTheShownOneFallsShort) {
    const GeoArea view{36.4, -118.5, 36.7, -118.1};  // 0.4 degrees across 800 pixels
    const auto shown = MapPicturePlacements::place({36.3, -118.6, 36.8, -118.0}, 1400);
    ASSERT_TRUE(shown.has_value());
    const struct {
        const char* name;
        GeoArea visible;
        double viewWidth;
        std::optional<MapPicturePlacement> shown;
        bool asks;
    } cases[] = {
        {"nothing shown yet", view, 800.0, std::nullopt, true},
        {"covered, sharp enough", view, 800.0, shown, false},
        {"covered, but zoomed in past it", {36.5, -118.3, 36.55, -118.25}, 600.0, shown, true},
        {"panned beyond it", {36.4, -117.9, 36.7, -117.5}, 800.0, shown, true},
        {"wider than the idle limit", {35.0, -119.5, 37.5, -117.0}, 800.0, std::nullopt, false},
        {"no view", view, 0.0, std::nullopt, false},
        {"across the antimeridian", {-0.2, 179.9, 0.2, -179.9}, 800.0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = MapPicturePlacements::idleRequest(c.visible, c.viewWidth, c.shown);
        ASSERT_EQ(request.has_value(), c.asks);
        if (!request) continue;
        // The visible ground and a quarter of its span around it, at 1.5 times the view's resolution.
        const double across = c.visible.eastDegrees - c.visible.westDegrees;
        EXPECT_NEAR(request->area.westDegrees, c.visible.westDegrees - across / 4.0, 1e-9);
        EXPECT_NEAR(request->area.eastDegrees, c.visible.eastDegrees + across / 4.0, 1e-9);
        EXPECT_LT(request->area.southDegrees, c.visible.southDegrees);
        EXPECT_GT(request->area.northDegrees, c.visible.northDegrees);
        EXPECT_NEAR(request->widthPixels, 1.5 * c.viewWidth * 1.5, 2.0);
    }
}

TEST(MapPicturePlacement, AnIdleRequestStaysWithinTheSideLimit) {
    const auto request = MapPicturePlacements::idleRequest({36.0, -118.0, 37.5, -117.0}, 4000.0, std::nullopt);
    ASSERT_TRUE(request.has_value());
    EXPECT_LE(std::max(request->widthPixels, request->heightPixels), MapPicturePlacements::sideLimitPixels);
}

}  // namespace
}  // namespace kestrova
