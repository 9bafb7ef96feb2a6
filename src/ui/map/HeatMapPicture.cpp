#include "ui/map/HeatMapPicture.h"

#include "heatmap/HeatMapColors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kestrova::HeatMapPicture {

namespace {

// Distance from a Web Mercator map's northern edge as a fraction of its height,
// and back.
double mercatorY(double latitudeDegrees) {
    const double phi = latitudeDegrees * std::numbers::pi / 180.0;
    return 0.5 - std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0)) / (2.0 * std::numbers::pi);
}
double latitudeAt(double mercatorFraction) {
    return std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * mercatorFraction))) * 180.0 / std::numbers::pi;
}

std::uint32_t argb(const HeatMapRgba& c) {
    return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// The grid index nearest `offset` spacings from its first pixel; -1 off the grid.
int nearestIndex(double offset, int count) {
    const double index = std::round(offset);
    return index >= 0.0 && index < count ? static_cast<int>(index) : -1;
}

}  // namespace

ReliefArea area(const HeatMapGrid& grid) {
    const double half = grid.spacingDegrees / 2.0;
    return ReliefArea{grid.latitude(grid.rows - 1) - half, grid.longitude(0) - half, grid.latitude(0) + half,
                      grid.longitude(grid.columns - 1) + half};
}

std::optional<ReliefPlacement> placement(const HeatMapGrid& grid) {
    if (grid.rows < 1 || grid.columns < 1 || !(grid.spacingDegrees > 0.0)) return std::nullopt;
    const ReliefArea ground = area(grid);
    const auto unit = ReliefPlacements::place(ground, 1);  // the shape of the area, longer side 1
    if (!unit) return std::nullopt;
    const double longer = std::max(unit->itemWidth, unit->itemHeight) * grid.columns / unit->itemWidth;
    return ReliefPlacements::place(ground,
                                   std::clamp(static_cast<int>(std::ceil(longer)), 1, ReliefPlacements::sideLimitPixels));
}

ReliefImage render(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const ReliefPlacement& placement,
                   std::stop_token stop) {
    const HeatMapGrid& grid = raster.grid;
    ReliefImage image{placement.widthPixels, placement.heightPixels,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(placement.widthPixels) *
                                                 static_cast<std::size_t>(placement.heightPixels))};
    if (image.argb.empty() || raster.levelsDbm.size() != grid.pixelCount()) return image;
    // Which grid column lies under each picture column, once for every row.
    const ReliefArea& ground = placement.area;
    const double degreesPerColumn = (ground.eastDegrees - ground.westDegrees) / placement.widthPixels;
    std::vector<int> columns(static_cast<std::size_t>(placement.widthPixels));
    for (int x = 0; x < placement.widthPixels; ++x) {
        const double longitude = ground.westDegrees + (x + 0.5) * degreesPerColumn;
        columns[static_cast<std::size_t>(x)] =
            nearestIndex((longitude - grid.longitude(0)) / grid.spacingDegrees, grid.columns);
    }
    const double top = mercatorY(ground.northDegrees);
    const double fractionPerRow = (mercatorY(ground.southDegrees) - top) / placement.heightPixels;
    for (int y = 0; y < placement.heightPixels; ++y) {
        if (stop.stop_requested()) return {};
        const int row = nearestIndex((grid.latitude(0) - latitudeAt(top + (y + 0.5) * fractionPerRow)) / grid.spacingDegrees,
                                     grid.rows);
        if (row < 0) continue;
        std::uint32_t* out = image.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        const float* levels = raster.levelsDbm.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
        for (int x = 0; x < placement.widthPixels; ++x) {
            const int column = columns[static_cast<std::size_t>(x)];
            if (column >= 0) out[x] = argb(HeatMapColors::color(levels[column], bands));
        }
    }
    return image;
}

}  // namespace kestrova::HeatMapPicture
