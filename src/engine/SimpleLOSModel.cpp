#include "engine/SimpleLOSModel.h"

#include "engine/DoublePair.h"
#include "engine/LineOfSightGeometry.h"

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

// Returned when no intermediate point can be tested.
constexpr double untestable = 100.0;

// Points k and k + 1 computed side by side as one DoublePair (each value as it
// would be alone), so that their divisions and square roots pair up at any
// optimisation level.
struct PointPair {
    DoublePair d1, d2, radius;
    DoublePair clearancePercent;

    // A point counts only when both distances and the zone radius are positive.
    bool tested(int i) const { return d1[i] > 0.0 && d2[i] > 0.0 && radius[i] > 0.0; }
};

inline PointPair pointPair(const LineOfSightGeometry& line, std::span<const TerrainProfilePoint> points,
                           std::size_t k) {
    const TerrainProfilePoint& first = points[k];
    const TerrainProfilePoint& second = points[k + 1];
    PointPair pair;
    pair.d1 = DoublePair{first.distanceMeters, second.distanceMeters};
    pair.d2 = line.totalDistanceMeters - pair.d1;
    const DoublePair terrain = LineOfSightGeometry::bulgedGroundASL(
        DoublePair{first.groundElevationMeters, second.groundElevationMeters}, pair.d1, pair.d2);
    pair.radius = line.fresnelRadiusMeters(pair.d1, pair.d2);
    pair.clearancePercent =
        LineOfSightGeometry::clearanceRatio(line.rayHeightASL(pair.d1), terrain, pair.radius) * 100.0;
    return pair;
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
    auto keepWorst = [&worst](const PointPair& pair, int i) {
        if (pair.tested(i) && pair.clearancePercent[i] < worst) worst = pair.clearancePercent[i];
    };
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        const PointPair pair = pointPair(line, profile.points, k);
        keepWorst(pair, 0);
        keepWorst(pair, 1);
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
        if (pair.tested(0) && pair.clearancePercent[0] < 0.0) return pairStart;
        if (pair.tested(1) && pair.clearancePercent[1] < 0.0) return pairStart + 1;
        return std::optional<std::size_t>{};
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
