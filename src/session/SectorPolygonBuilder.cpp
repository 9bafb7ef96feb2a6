#include "session/SectorPolygonBuilder.h"

#include "geodesy/GeoMath.h"
#include "session/BandReach.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrova::SectorPolygonBuilder {

using BandReach::boundaryMeters;
using BandReach::shortStepDegrees;

std::vector<CoverageSector> buildSectors(const CoverageResult& result) {
    const auto& samples = result.bearingSamples;
    std::vector<CoverageSector> sectors;
    if (samples.size() < 2 || result.bands.empty()) return sectors;

    const GeoCoordinate station = result.siteParameters.location;
    const std::size_t n = samples.size();
    constexpr double fractions[] = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};

    for (const auto& band : result.bands) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1 == n) ? 0 : i + 1;
            const double d0 = boundaryMeters(samples[i], band.id);
            const double d1 = boundaryMeters(samples[j], band.id);
            if (d0 <= 0.0 && d1 <= 0.0) continue;

            const double theta0 = samples[i].bearingDegrees;
            const double step = shortStepDegrees(theta0, samples[j].bearingDegrees);

            std::vector<GeoCoordinate> vertices{station};
            for (const double f : fractions) {
                const double distance = d0 + (d1 - d0) * f;
                if (distance > 0.0) vertices.push_back(GeoMath::destination(station, theta0 + step * f, distance));
            }
            if (vertices.size() < 3) continue;
            sectors.push_back(CoverageSector{band.id + "-" + std::to_string(i), band.id, band.colorRGBA,
                                             band.strength, std::move(vertices)});
        }
    }
    std::stable_sort(sectors.begin(), sectors.end(),
                     [](const CoverageSector& a, const CoverageSector& b) { return a.strength < b.strength; });
    return sectors;
}

}  // namespace kestrova::SectorPolygonBuilder
