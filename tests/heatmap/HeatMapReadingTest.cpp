#include "heatmap/HeatMapReading.h"

#include "geodesy/GeoMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrova {
namespace {

// A 2 km disc on three-arc-second posts, every pixel at -84.2 dBm but two.
struct SmallHeatMap {
    SmallHeatMap() {
        raster.grid = HeatMapGrids::covering(station, 2000.0, 3.0);
        raster.station = station;
        raster.radiusMeters = 2000.0;
        raster.levelsDbm.assign(raster.grid.pixelCount(), -84.2f);
        set(GeoMath::destination(station, 90.0, 1000.0), std::numeric_limits<float>::quiet_NaN());
        set(GeoMath::destination(station, 270.0, 1000.0), -60.0f);
    }
    void set(const GeoCoordinate& at, float level) {
        const auto [row, column] = *raster.pixelAt(at);
        raster.levelsDbm[static_cast<std::size_t>(row) * raster.grid.columns + column] = level;
    }

    GeoCoordinate station{36.578581, -118.291995};
    HeatMapRaster raster;
};

TEST(HeatMapReading, ThePixelUnderAPointIsReadAsTheOperatorWouldHearIt) {
    const SmallHeatMap heatMap;
    const GeoCoordinate& station = heatMap.station;
    const double spacingMeters = heatMap.raster.grid.spacingMeters();
    const struct {
        const char* where;
        GeoCoordinate at;
        std::optional<std::string> reading;
    } cases[] = {
        {"north, inside the disc", GeoMath::destination(station, 0.0, 1500.0), "S7 \u00b7 -84.2 dBm"},
        {"a third of a post from the blocked pixel", GeoMath::destination(station, 90.0, 1000.0 + spacingMeters / 3.0),
         "No signal"},
        {"the strong pixel", GeoMath::destination(station, 270.0, 1000.0), "S9+13 dB \u00b7 -60.0 dBm"},
        {"in the grid's corner, outside the disc", GeoMath::destination(station, 45.0, 2700.0), std::nullopt},
        {"beyond the grid", GeoMath::destination(station, 0.0, 5000.0), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heatMapReading(heatMap.raster, c.at), c.reading) << c.where;
    }
}

}  // namespace
}  // namespace kestrova
