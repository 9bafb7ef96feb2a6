#include "ui/map/MapCameraReactions.h"
#include "ui/map/MapRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

CoverageResult resultAt(GeoCoordinate site, double rangeKm) {
    CoverageResult result;
    result.siteParameters.location = site;
    result.siteParameters.maxAnalysisRangeKm = rangeKm;
    return result;
}

struct FramingCase {
    const char* name;
    GeoCoordinate site;
    double rangeKm;
    double latitudeSpan;
    double longitudeSpan;
};

TEST(MapRegions, FramingCoversTheAnalysisDiameterPlusTenPercent) {
    const double tenMiles = 16.09344;
    const double span = tenMiles * 1000.0 * 2.2 / 111000.0;
    const FramingCase cases[] = {
        {"equator", {0.0, 10.0}, tenMiles, span, span},
        {"mid latitude", {36.578581, -118.291995}, tenMiles, span, span / std::cos(36.578581 * M_PI / 180.0)},
        {"southern", {-60.0, 20.0}, 50.0, 50.0 * 2200.0 / 111000.0, 50.0 * 2200.0 / 111000.0 / 0.5},
        // cos 89 degrees is 0.017: the floor of 0.15 applies.
        {"near the pole", {89.0, 0.0}, tenMiles, span, span / 0.15},
        {"at the pole", {90.0, 0.0}, tenMiles, span, span / 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapRegion region = MapRegions::framingResult(resultAt(c.site, c.rangeKm));
        EXPECT_EQ(region.center, c.site);
        EXPECT_NEAR(region.latitudeSpanDegrees, c.latitudeSpan, 1e-12);
        EXPECT_NEAR(region.longitudeSpanDegrees, c.longitudeSpan, 1e-9);
    }
}

TEST(MapRegions, ASiteAloneShowsATenthsOfDegreesRegion) {
    EXPECT_EQ(MapRegions::aroundSite({45.0, 7.0}), (MapRegion{{45.0, 7.0}, 0.3, 0.3}));
}

const GeoCoordinate home{36.578581, -118.291995};
const GeoCoordinate away{37.0, -118.0};

TEST(MapCameraReactions, FirstInputsMoveNothingAndRepeatsMoveNothing) {
    MapCameraReactions camera(std::nullopt, home);
    EXPECT_EQ(camera.siteChanged(home), std::nullopt);
    EXPECT_EQ(camera.resultChanged(std::nullopt), std::nullopt);

    MapCameraReactions withResult(resultAt(home, 10.0), home);
    EXPECT_EQ(withResult.resultChanged(resultAt(home, 20.0)), std::nullopt) << "present to present is no appearance";
}

TEST(MapCameraReactions, EveryResultThatAppearsIsFramedAgain) {
    MapCameraReactions camera(std::nullopt, home);
    const auto first = resultAt(home, 10.0);
    EXPECT_EQ(camera.resultChanged(first), MapRegions::framingResult(first));
    EXPECT_EQ(camera.resultChanged(std::nullopt), std::nullopt) << "a cleared result leaves the camera";
    const auto second = resultAt(away, 30.0);
    EXPECT_EQ(camera.resultChanged(second), MapRegions::framingResult(second))
        << "framed on the result's own site, whatever the current site";
    EXPECT_EQ(camera.resultChanged(std::nullopt), std::nullopt);
    EXPECT_EQ(camera.resultChanged(first), MapRegions::framingResult(first)) << "the same result again is framed again";
}

TEST(MapCameraReactions, SiteChangesMoveTheCameraOnlyWithoutAResult) {
    MapCameraReactions camera(std::nullopt, home);
    EXPECT_EQ(camera.siteChanged(away), MapRegions::aroundSite(away));
    EXPECT_EQ(camera.siteChanged(std::nullopt), std::nullopt) << "a site that became invalid";
    EXPECT_EQ(camera.siteChanged(home), MapRegions::aroundSite(home)) << "absent to present is a change";

    camera.resultChanged(resultAt(home, 10.0));
    EXPECT_EQ(camera.siteChanged(away), std::nullopt) << "a shown result keeps the camera";
    camera.resultChanged(std::nullopt);
    EXPECT_EQ(camera.siteChanged(away), std::nullopt) << "unchanged site";
    EXPECT_EQ(camera.siteChanged(home), MapRegions::aroundSite(home));
}

TEST(MapCameraReactions, ANotANumberSiteCountsAsChangedEveryTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MapCameraReactions camera(std::nullopt, GeoCoordinate{nan, 0.0});
    EXPECT_TRUE(camera.siteChanged(GeoCoordinate{nan, 0.0}).has_value());
}

}  // namespace
}  // namespace kestrova
