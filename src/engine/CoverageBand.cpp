#include "engine/CoverageBand.h"

#include <algorithm>

namespace kestrova {

std::optional<CoverageBand> strongestBandMet(double score, std::span<const CoverageBand> bands) {
    std::optional<CoverageBand> met;
    for (const CoverageBand& band : bands) {
        if (meetsBand(score, band) && (!met || band.strength > met->strength)) met = band;
    }
    return met;
}

std::vector<CoverageBand> bandsStrongestFirst(std::vector<CoverageBand> bands) {
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength > b.strength; });
    return bands;
}

}  // namespace kestrova
