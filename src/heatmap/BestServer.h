#pragma once

#include "engine/CoverageBand.h"
#include "geodesy/GeoCoordinate.h"
#include "heatmap/HeatMapGrid.h"
#include "heatmap/HeatMapRaster.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// A network's best-server map over one grid that covers every station's disc:
// per pixel the strongest level any station gives there (NaN where none is
// heard) and that station's number (1 for the first of the network, 0 where
// none is heard), and whether the pixel lies in any station's disc. Plain value:
// safe to share between threads once made.
struct BestServerMap {
    HeatMapGrid grid;
    std::vector<float> levelsDbm;
    std::vector<std::uint16_t> stations;
    std::vector<std::uint8_t> inside;

    // An empty map of `grid`: no level, no station, nothing inside.
    static BestServerMap empty(const HeatMapGrid& grid);
};

// A station as the network's files name and mark it. Plain value.
struct NetworkMapStation {
    int number = 0;
    std::string name;
    GeoCoordinate location;
};

namespace BestServer {

// The most stations a map tells apart.
inline constexpr int maximumStations = 65535;

// The grid of the same spacing that holds all of `grids` (each on the same
// lattice of posts: equal spacingDegrees and coarsening). Throws HeatMapError
// when there is none, the grids' spacings differ, or the shared grid would have
// more than `maximumSide` pixels a side. Pure: thread-safe.
HeatMapGrid sharedGrid(std::span<const HeatMapGrid> grids, int maximumSide = 4 * HeatMapGrids::maximumSide);

// Takes `raster` (a station's heat map on the map's lattice, within its grid)
// into the map as station `number`: each of its pixels whose level beats the
// map's (a NaN never does; on a tie the station taken first keeps it). Throws
// HeatMapError when the raster does not lie on the map's grid, std::out_of_range
// for a number outside 1...maximumStations. Not thread-safe for one map.
void add(BestServerMap& map, const HeatMapRaster& raster, int number);

}  // namespace BestServer

// Each station's served area, km² on the sphere of GeoMath::earthRadiusMeters:
// per band (in the order of `bands`) the pixels where it is the best server and
// its level meets the band; and the area inside the discs that no station
// reaches at the weakest band. Plain value.
struct ServedAreas {
    std::vector<std::vector<double>> stationBandSquareKm;  // [number - 1][band]
    double unreachedSquareKm = 0.0;
};

// The served areas of stations 1...stationCount. Pure: thread-safe.
ServedAreas servedAreas(const BestServerMap& map, int stationCount, std::span<const CoverageBand> bands);

}  // namespace kestrova
