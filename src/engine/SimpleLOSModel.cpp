#include "engine/SimpleLOSModel.h"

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

    // Two points per step, both computed before either is tested, so the compiler
    // can pair the divisions and square roots; each point's value is unchanged.
    // With an odd count the pair's second point is the receiver, whose d2 of 0
    // makes it untestable, as the first and last points always are.
    constexpr std::size_t lanes = 2;
    for (std::size_t k = 1; k + 1 < n; k += lanes) {
        double d1[lanes], d2[lanes], radius[lanes], clearance[lanes];
        for (std::size_t l = 0; l < lanes; ++l) {
            const TerrainProfilePoint& point = points[k + l];
            d1[l] = point.distanceMeters;
            d2[l] = total - d1[l];
            const double terrain = LineOfSightGeometry::bulgedGroundASL(point.groundElevationMeters, d1[l], d2[l]);
            radius[l] = line.fresnelRadiusMeters(d1[l], d2[l]);
            const double ray = line.rayHeightASL(d1[l]);
            clearance[l] = LineOfSightGeometry::clearanceRatio(ray, terrain, radius[l]) * 100.0;
        }
        for (std::size_t l = 0; l < lanes; ++l) keepWorst(d1[l], d2[l], radius[l], clearance[l]);
    }
    return worst == none ? untestable : worst;
}

}  // namespace kestrova
