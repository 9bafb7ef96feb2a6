#include "engine/TerrainProfile.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova {

TerrainProfileView TerrainProfile::prefix(std::size_t index) const {
    if (index >= points.size()) {
        std::fprintf(stderr, "TerrainProfile: index %zu out of range (%zu points)\n", index, points.size());
        std::abort();
    }
    return {std::span(points).first(index + 1), transmitterAntennaHeightAGL, receiverAntennaHeightAGL,
            frequencyMHz};
}

TerrainProfile TerrainProfile::truncated(std::size_t toIndex) const {
    const auto kept = prefix(toIndex).points;
    return {{kept.begin(), kept.end()}, transmitterAntennaHeightAGL, receiverAntennaHeightAGL, frequencyMHz};
}

}  // namespace kestrova
