#include "engine/SimpleLOSModel.h"

#include "engine/FreeSpacePathLoss.h"
#include "geodesy/GeoMath.h"

#include <cmath>
#include <limits>

namespace kestrova {

double SimpleLOSModel::evaluate(TerrainProfileView profile, const SiteParameters&) const {
    return clearancePercent(profile);
}

double SimpleLOSModel::clearancePercent(TerrainProfileView profile) {
    // Returned when no intermediate point can be tested.
    constexpr double untestable = 100.0;
    const auto& points = profile.points;
    const std::size_t n = points.size();
    if (n < 3) return untestable;
    const double total = points.back().distanceMeters;
    if (!(total > 0.0)) return untestable;

    const double txASL = profile.transmitterHeightASL();
    const double rxASL = profile.receiverHeightASL();
    const double wavelength = FreeSpacePathLoss::wavelengthMeters(profile.frequencyMHz);
    constexpr double none = std::numeric_limits<double>::max();
    double worst = none;

    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double d1 = points[k].distanceMeters;
        if (!(d1 > 0.0)) continue;
        const double d2 = total - d1;
        if (!(d2 > 0.0)) continue;
        const double terrain = points[k].groundElevationMeters + GeoMath::earthBulgeMeters(d1, d2);
        const double radius = std::sqrt(wavelength * d1 * d2 / (d1 + d2));
        if (!(radius > 0.0)) continue;
        const double ray = (d1 / total) * (rxASL - txASL) + txASL;
        const double clearance = (ray - terrain) / radius * 100.0;
        if (clearance < worst) worst = clearance;
    }
    return worst == none ? untestable : worst;
}

}  // namespace kestrova
