#pragma once

#include "elevation/TerrainAccount.h"
#include "engine/SignalDirection.h"
#include "heatmap/HeatMapGrid.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A heat map: the predicted level in dBm at every pixel of its grid, row by
// row from the north-west corner. NaN where there is no data (outside the
// analysis disc) or no signal (the model predicts none); `covered` tells the
// two apart. Plain value: safe to share between threads.
struct HeatMapRaster {
    HeatMapGrid grid;
    GeoCoordinate station;
    double radiusMeters = 0.0;
    std::vector<float> levelsDbm;

    float level(int row, int column) const {
        return levelsDbm[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns)
                         + static_cast<std::size_t>(column)];
    }
    // The pixel whose centre is nearest a coordinate, if the grid holds one there.
    std::optional<std::pair<int, int>> pixelAt(const GeoCoordinate& at) const;
    // Inside the analysis disc.
    bool covered(int row, int column) const;
};

// A finished heat map with what its run read of the terrain and, when the grid
// had to skip posts, the sentence saying so. `raster` is the station heard;
// `hears` and `twoWay` the other station heard at it and the weaker of the two,
// on the same grid from the same path loss. Plain value.
struct HeatMapResult {
    HeatMapRaster raster;
    TerrainAccount terrain;
    std::string gridNotice;
    HeatMapRaster hears;
    HeatMapRaster twoWay;

    const HeatMapRaster& layer(SignalDirection direction) const {
        switch (direction) {
        case SignalDirection::hears: return hears;
        case SignalDirection::twoWay: return twoWay;
        case SignalDirection::heard: break;
        }
        return raster;
    }
};

}  // namespace kestrova
