#pragma once

#include "base/ArgbImage.h"
#include "engine/CoverageBand.h"
#include "heatmap/BestServer.h"
#include "heatmap/HeatMapRaster.h"
#include "ui/map/MapPicturePlacement.h"

#include <optional>
#include <span>
#include <stop_token>

namespace kestrova {

// The heat map as a picture for the Web Mercator map. Pure functions: thread-safe.
namespace HeatMapPicture {

// The ground a heat map covers: its pixels' squares, edge to edge. Its
// longitudes run past ±180° as the grid's do.
GeoArea area(const HeatMapGrid& grid);

// Where the picture of `grid` lies on the map: its area, about one picture
// pixel per grid pixel across (within the relief's side limit); none for an
// empty grid.
std::optional<MapPicturePlacement> placement(const HeatMapGrid& grid);

// The picture at `placement`: each pixel takes the colour (HeatMapColors, the
// `bands`) of the heat map pixel under its centre, rows spaced as the map's
// latitudes are; transparent where nothing is drawn. An empty picture when
// `stop` is requested first.
ArgbImage render(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const MapPicturePlacement& placement,
                 std::stop_token stop = {});

// A network's best-server map as a picture at `placement`: each pixel its best
// station's colour (HeatMapColors::stationColor) as opaque as the heat map
// would draw its level over `bands`; transparent where no station is heard.
ArgbImage render(const BestServerMap& map, std::span<const CoverageBand> bands, const MapPicturePlacement& placement,
                 std::stop_token stop = {});

}  // namespace HeatMapPicture
}  // namespace kestrova
