#include "engine/SimpleLOSModel.h"

#include "engine/DoublePair.h"
#include "engine/LineOfSightGeometry.h"

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

// Returned when no intermediate point can be tested.
constexpr double untestable = 100.0;

// The clearances of points k and k + 1, in percent, computed side by side as one
// DoublePair (each value as it would be alone), so that their divisions and
// square roots pair up at any optimisation level. A point counts only when
// tested: both distances and the zone radius positive; `tested` says which.
struct PointPair {
    DoublePair clearancePercent;
    bool tested[2];
};

PointPair pointPair(const LineOfSightGeometry& line, std::span<const TerrainProfilePoint> points, std::size_t k) {
    const TerrainProfilePoint& first = points[k];
    const TerrainProfilePoint& second = points[k + 1];
    const DoublePair d1{first.distanceMeters, second.distanceMeters};
    const DoublePair d2 = line.totalDistanceMeters - d1;
    const DoublePair terrain = LineOfSightGeometry::bulgedGroundASL(
        DoublePair{first.groundElevationMeters, second.groundElevationMeters}, d1, d2);
    const DoublePair radius = line.fresnelRadiusMeters(d1, d2);
    const DoublePair clearance = LineOfSightGeometry::clearanceRatio(line.rayHeightASL(d1), terrain, radius) * 100.0;
    return {clearance, {d1[0] > 0.0 && d2[0] > 0.0 && radius[0] > 0.0, d1[1] > 0.0 && d2[1] > 0.0 && radius[1] > 0.0}};
}

// Whether the profile has intermediate points to test at all.
bool testable(TerrainProfileView profile) {
    return profile.points.size() >= 3 && profile.points.back().distanceMeters > 0.0;
}

}  // namespace

double SimpleLOSModel::evaluate(TerrainProfileView profile, const SiteParameters&) const {
    return clearancePercent(profile);
}

double SimpleLOSModel::clearancePercent(TerrainProfileView profile) {
    if (!testable(profile)) return untestable;
    const LineOfSightGeometry line(profile);
    constexpr double none = std::numeric_limits<double>::max();
    double worst = none;
    // Pairs (1, 2), (3, 4), ...: with an odd count the last pair's second point is
    // the receiver, whose d2 of 0 leaves it untested, as the first point always is.
    // A NaN clearance never replaces the worst one.
    const std::size_t n = profile.points.size();
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        const PointPair pair = pointPair(line, profile.points, k);
        for (int i = 0; i < 2; ++i) {
            if (pair.tested[i] && pair.clearancePercent[i] < worst) worst = pair.clearancePercent[i];
        }
    }
    return worst == none ? untestable : worst;
}

std::optional<std::size_t> SimpleLOSModel::blockingPoint(TerrainProfileView profile, std::size_t firstTry) {
    if (!testable(profile)) return std::nullopt;
    const LineOfSightGeometry line(profile);
    const std::size_t n = profile.points.size();
    // The pair holding point k is the one clearancePercent computes it in, so
    // each clearance here has the same bits as there.
    const auto blocks = [&](std::size_t pairStart) -> std::optional<std::size_t> {
        const PointPair pair = pointPair(line, profile.points, pairStart);
        for (int i = 0; i < 2; ++i) {
            if (pair.tested[i] && pair.clearancePercent[i] < 0.0) return pairStart + static_cast<std::size_t>(i);
        }
        return std::nullopt;
    };
    const std::size_t hintedPair = firstTry % 2 == 1 ? firstTry : firstTry - 1;
    if (firstTry >= 1 && hintedPair + 1 < n) {
        if (const auto point = blocks(hintedPair)) return point;
    }
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        if (const auto point = blocks(k)) return point;
    }
    return std::nullopt;
}

}  // namespace kestrova
