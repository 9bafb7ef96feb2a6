#pragma once

#include "heatmap/HeatMapGrid.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// One band of a layered raster: what it holds, its unit, and one value per
// pixel of the grid, row by row from the north-west corner (NaN: no data).
// Plain value.
struct RasterLayer {
    std::string description;
    std::string unit;
    std::vector<float> values;
};

// Bands over one grid for a GIS file, with name and value pairs for the file's
// metadata: the heat map in its three directions, the network's best server and
// its station. Plain value: safe to share between threads.
struct RasterLayers {
    HeatMapGrid grid;
    std::vector<RasterLayer> layers;
    std::vector<std::pair<std::string, std::string>> metadata;
};

}  // namespace kestrova
