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
    // The names of the cells within SRTM's reach that the server had no data for
    // (read as 0 m), sorted.
    std::vector<std::string> cellsWithoutData;
    // How many heights leaned on void samples (read as 0 m).
    std::int64_t voidSampleCount = 0;
    // The names of the cells beyond SRTM's reach (north of 60° N, south of 56° S)
    // that no terrain source had data for (read as 0 m), sorted.
    std::vector<std::string> cellsBeyondSRTM{};
    // The terrain source's own lines on files it could not use, one a file.
    std::vector<std::string> sourceWarnings{};

    friend bool operator==(const TerrainAccount&, const TerrainAccount&) = default;
};

std::ostream& operator<<(std::ostream& out, const TerrainAccount& account);

// The terrain notice of a run, empty when it made nothing up and its source had
// no warning: one line on the terrain made up, e.g. "Terrain: 2 of 4 cells had no
// elevation data and were treated as sea level (N36W120, N37W120); 12 samples fell
// on voids in the elevation data and were read as 0 m", then the source's warnings,
// each on a line of its own. Each list names at most six cells and counts the rest
// ("and 3 more"). A pure function: safe from any thread.
std::string terrainNotice(const TerrainAccount& account);

}  // namespace kestrova
