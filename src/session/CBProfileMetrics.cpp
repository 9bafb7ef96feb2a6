#include "session/CBProfile.h"

#include <algorithm>

namespace kestrova {

std::vector<CBProfile::BandMetric> CBProfile::metrics(const CoverageResult& result) {
    const std::vector<CoverageBand> bands = bandsStrongestFirst(result.bands);

    std::vector<BandMetric> metrics;
    metrics.reserve(bands.size());
    for (const auto& band : bands) {
        double largest = 0.0;
        double sum = 0.0;
        std::size_t count = 0;
        for (const auto& sample : result.bearingSamples) {
            const auto found = sample.bandBoundaries.find(band.id);
            if (found == sample.bandBoundaries.end()) continue;
            largest = count == 0 ? found->second : std::max(largest, found->second);
            sum += found->second;
            ++count;
        }
        metrics.push_back(count == 0 ? BandMetric{band.label, 0.0, 0.0}
                                     : BandMetric{band.label, largest / 1000.0,
                                                  sum / static_cast<double>(count) / 1000.0});
    }
    return metrics;
}

}  // namespace kestrova
