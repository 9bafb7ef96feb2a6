#pragma once

#include "engine/CoverageBand.h"
#include "geodesy/GeoCoordinate.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kestrova {

// One filled map polygon: the station first, then up to four boundary points;
// the ring closes implicitly from the last vertex back to the first.
// Immutable value: safe to copy between threads.
struct CoverageSector {
    std::string id;        // band id + "-" + index of the sample the wedge starts at
    std::string bandId;
    ColorRGBA colorRGBA;
    int strength = 0;
    std::vector<GeoCoordinate> coordinates;

    friend bool operator==(const CoverageSector&, const CoverageSector&) = default;
};

std::ostream& operator<<(std::ostream& out, const CoverageSector& sector);

}  // namespace kestrova
