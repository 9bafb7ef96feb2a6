#include "engine/SimpleLOSModel.h"

#include "engine/DoublePair.h"
#include "engine/LineOfSightGeometry.h"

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

    const LineOfSightGeometry line(profile);

    constexpr double none = std::numeric_limits<double>::max();
    double worst = none;
    // A point is tested only when both distances and the zone radius are positive;
    // a NaN clearance never replaces the worst one.
    auto keepWorst = [&worst](double d1, double d2, double radius, double clearance) {
        if (d1 > 0.0 && d2 > 0.0 && radius > 0.0 && clearance < worst) worst = clearance;
    };

    // Two points per step, computed side by side as one DoublePair (each value as
    // it would be alone), so that their divisions and square roots pair up at any
    // optimisation level. With an odd count the pair's second point is the
    // receiver, whose d2 of 0 makes it untestable, as the first and last points
    // always are.
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        const TerrainProfilePoint& first = points[k];
        const TerrainProfilePoint& second = points[k + 1];
        const DoublePair d1{first.distanceMeters, second.distanceMeters};
        const DoublePair d2 = total - d1;
        const DoublePair terrain = LineOfSightGeometry::bulgedGroundASL(
            DoublePair{first.groundElevationMeters, second.groundElevationMeters}, d1, d2);
        const DoublePair radius = line.fresnelRadiusMeters(d1, d2);
        const DoublePair clearance = LineOfSightGeometry::clearanceRatio(line.rayHeightASL(d1), terrain, radius) * 100.0;
        keepWorst(d1[0], d2[0], radius[0], clearance[0]);
        keepWorst(d1[1], d2[1], radius[1], clearance[1]);
    }
    return worst == none ? untestable : worst;
}

}  // namespace kestrova
