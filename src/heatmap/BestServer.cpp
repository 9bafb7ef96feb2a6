#include "heatmap/BestServer.h"

#include "geodesy/GeoMath.h"
#include "heatmap/StationView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrova {

BestServerMap BestServerMap::empty(const HeatMapGrid& grid) {
    return BestServerMap{grid, std::vector<float>(grid.pixelCount(), std::numeric_limits<float>::quiet_NaN()),
                         std::vector<std::uint16_t>(grid.pixelCount(), 0), std::vector<std::uint8_t>(grid.pixelCount(), 0)};
}

namespace BestServer {

HeatMapGrid sharedGrid(std::span<const HeatMapGrid> grids, int maximumSide) {
    if (grids.empty()) throw HeatMapError("The network has no station to map.");
    const HeatMapGrid& first = grids.front();
    std::int64_t north = first.northIndex, south = first.northIndex - (first.rows - 1);
    std::int64_t west = first.westIndex, east = first.westIndex + (first.columns - 1);
    for (const HeatMapGrid& grid : grids) {
        if (grid.spacingDegrees != first.spacingDegrees || grid.coarsening != first.coarsening) {
            throw HeatMapError("The network's heat maps lie on different posts.");
        }
        north = std::max(north, grid.northIndex);
        south = std::min(south, grid.northIndex - (grid.rows - 1));
        west = std::min(west, grid.westIndex);
        east = std::max(east, grid.westIndex + (grid.columns - 1));
    }
    const std::int64_t rows = north - south + 1;
    const std::int64_t columns = east - west + 1;
    if (rows > maximumSide || columns > maximumSide) {
        throw HeatMapError("The network spans more than " + std::to_string(maximumSide)
                           + " terrain posts a side: map fewer or closer stations.");
    }
    return HeatMapGrid{north, west, first.spacingDegrees, static_cast<int>(rows), static_cast<int>(columns),
                       first.coarsening};
}

void add(BestServerMap& map, const HeatMapRaster& raster, int number) {
    if (number < 1 || number > maximumStations) throw std::out_of_range("a network station's number is out of range");
    const HeatMapGrid& own = raster.grid;
    const HeatMapGrid& shared = map.grid;
    const std::int64_t rowOffset = shared.northIndex - own.northIndex;
    const std::int64_t columnOffset = own.westIndex - shared.westIndex;
    if (own.spacingDegrees != shared.spacingDegrees || own.coarsening != shared.coarsening || rowOffset < 0
        || columnOffset < 0 || rowOffset + own.rows > shared.rows || columnOffset + own.columns > shared.columns) {
        throw HeatMapError("A station's heat map does not lie on the network's grid.");
    }
    // The raster's own disc test (HeatMapRaster::covered), from tables of sines and cosines.
    const StationView view(own, raster.station);
    const double cosine = StationView::cosineOfRadiusAngle(raster.radiusMeters);
    for (int row = 0; row < own.rows; ++row) {
        const std::size_t to = static_cast<std::size_t>(rowOffset + row) * static_cast<std::size_t>(shared.columns)
                               + static_cast<std::size_t>(columnOffset);
        for (int column = 0; column < own.columns; ++column) {
            const std::size_t pixel = to + static_cast<std::size_t>(column);
            if (StationView::within(view.toPixel(row, column), cosine)) map.inside[pixel] = 1;
            const float level = raster.level(row, column);
            const float best = map.levelsDbm[pixel];
            // A NaN best is beaten by any level; a NaN level beats nothing.
            if (std::isnan(level) || level <= best) continue;
            map.levelsDbm[pixel] = level;
            map.stations[pixel] = static_cast<std::uint16_t>(number);
        }
    }
}

}  // namespace BestServer

ServedAreas servedAreas(const BestServerMap& map, int stationCount, std::span<const CoverageBand> bands) {
    ServedAreas areas;
    areas.stationBandSquareKm.assign(static_cast<std::size_t>(std::max(stationCount, 0)),
                                     std::vector<double>(bands.size(), 0.0));
    double weakest = std::numeric_limits<double>::infinity();
    for (const CoverageBand& band : bands) weakest = std::min(weakest, band.minimumScore);
    const HeatMapGrid& grid = map.grid;
    // A pixel's area on the sphere: its side along the meridian times its width along the parallel.
    const double side = GeoMath::degreesToRadians(grid.spacingDegrees) * GeoMath::earthRadiusMeters / 1000.0;
    for (int row = 0; row < grid.rows; ++row) {
        const double pixelSquareKm = side * side * std::cos(GeoMath::degreesToRadians(grid.latitude(row)));
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t pixel = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns)
                                      + static_cast<std::size_t>(column);
            const float level = map.levelsDbm[pixel];
            const int station = map.stations[pixel];
            if (map.inside[pixel] && !(level >= weakest)) areas.unreachedSquareKm += pixelSquareKm;
            if (station < 1 || station > stationCount) continue;
            std::vector<double>& served = areas.stationBandSquareKm[static_cast<std::size_t>(station - 1)];
            for (std::size_t b = 0; b < bands.size(); ++b) {
                if (meetsBand(level, bands[b])) served[b] += pixelSquareKm;
            }
        }
    }
    return areas;
}

}  // namespace kestrova
