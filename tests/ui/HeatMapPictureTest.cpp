#include "ui/map/HeatMapPicture.h"

#include "cb/CBBands.h"
#include "heatmap/HeatMapColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace kestrova {
namespace {

constexpr float noSignal = std::numeric_limits<float>::quiet_NaN();

// A heat map of `radius` around `station` on posts `spacing` arc-seconds apart:
// -60 dBm north of `boundaryLatitude`, no signal south of it.
HeatMapRaster halves(const GeoCoordinate& station, double radiusMeters, double boundaryLatitude, double spacing = 3.0) {
    HeatMapRaster raster{HeatMapGrids::covering(station, radiusMeters, spacing), station, radiusMeters, {}};
    raster.levelsDbm.resize(raster.grid.pixelCount());
    for (int row = 0; row < raster.grid.rows; ++row) {
        for (int column = 0; column < raster.grid.columns; ++column) {
            raster.levelsDbm[static_cast<std::size_t>(row) * raster.grid.columns + column] =
                raster.grid.latitude(row) > boundaryLatitude ? -60.0f : noSignal;
        }
    }
    return raster;
}

std::uint32_t argb(const HeatMapRgba& c) {
    return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// The latitude at the centre of picture row `y`, on the Web Mercator map.
double latitudeOfRow(const MapPicturePlacement& placement, int y) {
    const auto mercator = [](double latitude) {
        return std::log(std::tan(std::numbers::pi / 4.0 + latitude * std::numbers::pi / 360.0));
    };
    const double north = mercator(placement.area.northDegrees);
    const double south = mercator(placement.area.southDegrees);
    const double m = north + (y + 0.5) / placement.heightPixels * (south - north);
    return std::atan(std::sinh(m)) * 180.0 / std::numbers::pi;
}

TEST(HeatMapPicture, ThePictureCoversThePixelsSquaresAtAboutOnePicturePixelEach) {
    const struct {
        const char* where;
        GeoCoordinate station;
        double radiusMeters;
    } cases[] = {
        {"mid-latitudes", {36.578581, -118.291995}, 16093.44},
        {"far north", {60.2, 24.9}, 30000.0},
        {"across the antimeridian", {-16.5, 179.95}, 20000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const HeatMapGrid grid = HeatMapGrids::covering(c.station, c.radiusMeters, 3.0);
        const GeoArea area = HeatMapPicture::area(grid);
        EXPECT_DOUBLE_EQ(area.northDegrees, grid.latitude(0) + grid.spacingDegrees / 2);
        EXPECT_DOUBLE_EQ(area.southDegrees, grid.latitude(grid.rows - 1) - grid.spacingDegrees / 2);
        EXPECT_DOUBLE_EQ(area.westDegrees, grid.longitude(0) - grid.spacingDegrees / 2);
        EXPECT_DOUBLE_EQ(area.eastDegrees, grid.longitude(grid.columns - 1) + grid.spacingDegrees / 2);
        const auto placement = HeatMapPicture::placement(grid);
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->area, area);
        EXPECT_NEAR(placement->widthPixels, grid.columns, 1);
    }
    const HeatMapGrid huge = HeatMapGrids::covering({36.5, -118.3}, 200000.0, 1.0);
    const MapPicturePlacement capped = *HeatMapPicture::placement(huge);
    EXPECT_NEAR(std::max(capped.widthPixels, capped.heightPixels), MapPicturePlacements::sideLimitPixels, 1);
    EXPECT_FALSE(HeatMapPicture::placement(HeatMapGrid{}).has_value());
}

TEST(HeatMapPicture, EachRowTakesTheHeatMapRowAtItsMercatorLatitude) {
    // Far north the map stretches latitudes unevenly: a boundary at the
    // station's latitude lies away from the picture's middle row.
    const GeoCoordinate station{70.0, 24.9};
    const HeatMapRaster raster = halves(station, 150000.0, station.latitude, 30.0);
    const MapPicturePlacement placement = *HeatMapPicture::placement(raster.grid);
    const ArgbImage picture = HeatMapPicture::render(raster, CBBands::all(), placement);
    ASSERT_EQ(picture.width, placement.widthPixels);
    ASSERT_EQ(picture.height, placement.heightPixels);

    const std::uint32_t strong = argb(HeatMapColors::color(-60.0, CBBands::all()));
    const int column = picture.width / 2;
    const double margin = raster.grid.spacingDegrees;  // a pixel's rounding either way
    int checked = 0;
    for (int y = 0; y < picture.height; ++y) {
        const double latitude = latitudeOfRow(placement, y);
        if (std::abs(latitude - station.latitude) < margin) continue;
        EXPECT_EQ(picture.pixel(column, y), latitude > station.latitude ? strong : 0u) << "row " << y;
        ++checked;
    }
    EXPECT_GT(checked, picture.height * 9 / 10);
    EXPECT_GT(std::abs(latitudeOfRow(placement, picture.height / 2) - station.latitude), 3 * margin)
        << "a straight division of the rows would not show the difference";
}

TEST(HeatMapPicture, PixelsBeyondTheAntimeridianAreDrawnAndAStopDrawsNothing) {
    const GeoCoordinate station{-16.5, 179.95};
    const HeatMapRaster raster = halves(station, 20000.0, -90.0);  // strong everywhere
    const MapPicturePlacement placement = *HeatMapPicture::placement(raster.grid);
    ASSERT_GT(placement.area.eastDegrees, 180.0);
    const ArgbImage picture = HeatMapPicture::render(raster, CBBands::all(), placement);
    const std::uint32_t strong = argb(HeatMapColors::color(-60.0, CBBands::all()));
    for (const int x : {1, picture.width / 2, picture.width - 2}) {
        EXPECT_EQ(picture.pixel(x, picture.height / 2), strong) << x;
    }

    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(HeatMapPicture::render(raster, CBBands::all(), placement, stop.get_token()).argb.empty());
}

}  // namespace
}  // namespace kestrova
