#include "ui/map/HeatMapPicture.h"

#include "heatmap/HeatMapColors.h"
#include "relief/ReliefGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrova::HeatMapPicture {

namespace {

std::uint32_t argb(const HeatMapRgba& c) {
    return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// The grid index nearest `offset` spacings from its first pixel; -1 off the grid.
int nearestIndex(double offset, int count) {
    const double index = std::round(offset);
    return index >= 0.0 && index < count ? static_cast<int>(index) : -1;
}

}  // namespace

GeoArea area(const HeatMapGrid& grid) {
    const double half = grid.spacingDegrees / 2.0;
    return GeoArea{grid.latitude(grid.rows - 1) - half, grid.longitude(0) - half, grid.latitude(0) + half,
                   grid.longitude(grid.columns - 1) + half};
}

std::optional<MapPicturePlacement> placement(const HeatMapGrid& grid) {
    if (grid.rows < 1 || grid.columns < 1 || !(grid.spacingDegrees > 0.0)) return std::nullopt;
    return MapPicturePlacements::placeAcross(area(grid), grid.columns);
}

namespace {

// The picture at `placement` of a grid's pixels, coloured by `colour(row, column)`.
template <class Colour>
ArgbImage renderGrid(const HeatMapGrid& grid, const MapPicturePlacement& placement, std::stop_token stop,
                     const Colour& colour) {
    ArgbImage image{placement.widthPixels, placement.heightPixels,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(placement.widthPixels) *
                                               static_cast<std::size_t>(placement.heightPixels))};
    if (image.argb.empty()) return image;
    // Which grid column lies under each picture column, and which grid row under
    // each picture row.
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(placement.widthPixels));
    for (const double longitude : ReliefGrid::columnLongitudes(placement.area, placement.widthPixels)) {
        columns.push_back(nearestIndex((longitude - grid.longitude(0)) / grid.spacingDegrees, grid.columns));
    }
    const std::vector<double> latitudes =
        ReliefGrid::rowLatitudes(placement.area, placement.heightPixels, ReliefRowSpacing::webMercator);
    const auto width = static_cast<std::size_t>(image.width);
    int previousRow = -1;
    for (int y = 0; y < placement.heightPixels; ++y) {
        if (stop.stop_requested()) return {};
        const int row =
            nearestIndex((grid.latitude(0) - latitudes[static_cast<std::size_t>(y)]) / grid.spacingDegrees, grid.rows);
        if (row < 0) continue;
        std::uint32_t* out = image.argb.data() + static_cast<std::size_t>(y) * width;
        // The map stretches rows away from the equator, so neighbouring picture
        // rows often fall on the same grid row: that line is coloured once.
        if (row == previousRow) {
            std::copy_n(out - width, width, out);
            continue;
        }
        previousRow = row;
        for (int x = 0; x < placement.widthPixels; ++x) {
            const int column = columns[static_cast<std::size_t>(x)];
            if (column >= 0) out[x] = argb(colour(row, column));
        }
    }
    return image;
}

}  // namespace

ArgbImage render(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const MapPicturePlacement& placement,
                 std::stop_token stop) {
    if (raster.levelsDbm.size() != raster.grid.pixelCount()) {
        return renderGrid(raster.grid, placement, stop, [](int, int) { return HeatMapRgba{}; });
    }
    return renderGrid(raster.grid, placement, stop,
                      [&](int row, int column) { return HeatMapColors::color(raster.level(row, column), bands); });
}

ArgbImage render(const BestServerMap& map, std::span<const CoverageBand> bands, const MapPicturePlacement& placement,
                 std::stop_token stop) {
    const std::size_t pixels = map.grid.pixelCount();
    if (map.levelsDbm.size() != pixels || map.stations.size() != pixels) {
        return renderGrid(map.grid, placement, stop, [](int, int) { return HeatMapRgba{}; });
    }
    const auto columns = static_cast<std::size_t>(map.grid.columns);
    return renderGrid(map.grid, placement, stop, [&](int row, int column) {
        const std::size_t index = static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column);
        const HeatMapRgba level = HeatMapColors::color(map.levelsDbm[index], bands);
        if (level.a == 0 || map.stations[index] == 0) return HeatMapRgba{};
        HeatMapRgba station = HeatMapColors::stationColor(map.stations[index]);
        station.a = level.a;
        return station;
    });
}

}  // namespace kestrova::HeatMapPicture
