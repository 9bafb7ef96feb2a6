#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrova {

// What a run read of the terrain and what of it was made up. A plain value.
struct TerrainAccount {
    // How many 1° cells the run read heights from.
    std::size_t cellCount = 0;
    // The names of the cells the server had no data for (read as 0 m), sorted.
    std::vector<std::string> cellsWithoutData;
    // How many heights leaned on void samples (read as 0 m).
    std::int64_t voidSampleCount = 0;

    friend bool operator==(const TerrainAccount&, const TerrainAccount&) = default;
};

std::ostream& operator<<(std::ostream& out, const TerrainAccount& account);

// One line on the terrain a run made up, empty when it made none up, e.g.
// "Terrain: 2 of 4 cells had no elevation data and were treated as sea level
// (N36W120, N37W120); 12 samples fell on voids in the elevation data and were
// read as 0 m". At most six cells are named; the rest are counted ("and 3 more").
// A pure function: safe from any thread.
std::string terrainNotice(const TerrainAccount& account);

}  // namespace kestrova
