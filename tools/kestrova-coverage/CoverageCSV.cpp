#include "CoverageExport.h"

#include "base/JsonNumber.h"

#include <algorithm>
#include <cmath>

namespace kestrova::CoverageExport {

std::string csv(const CoverageResult& result) {
    const std::vector<CoverageBand> bands = bandsStrongestFirst(result.bands);
    std::string out = "bearing";
    for (const auto& band : bands) out += "," + band.id;
    out += "\n";
    for (const auto& sample : result.bearingSamples) {
        out += JsonNumber::shortest(sample.bearingDegrees);
        for (const auto& band : bands) {
            const auto found = sample.bandBoundaries.find(band.id);
            const double meters = found == sample.bandBoundaries.end() ? 0.0 : found->second;
            // A boundary that is not a number leaves its cell empty.
            out += "," + (std::isfinite(meters) ? JsonNumber::shortest(meters) : std::string());
        }
        out += "\n";
    }
    return out;
}

}  // namespace kestrova::CoverageExport
