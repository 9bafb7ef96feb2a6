#include "cb/CBAzimuthPattern.h"

#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova {

double gainOffsetDb(CBAzimuthPattern pattern, double bearingDegrees, double axisBearingDegrees) {
    if (pattern == CBAzimuthPattern::omnidirectional) return 0.0;

    // Half-wave dipole far field, E(theta) = cos(pi/2 cos theta) / sin theta, with
    // theta measured from the wire; whole turns are left to sin and cos.
    constexpr double floor = CBAzimuthPatterns::nullFloorDb;
    const double theta = GeoMath::degreesToRadians(bearingDegrees - axisBearingDegrees);
    const double s = std::fabs(std::sin(theta));
    if (!(s > 1e-6)) return floor;
    const double e = std::cos(std::numbers::pi / 2.0 * std::cos(theta)) / s;
    if (e == 0.0 || std::isnan(e)) return floor;
    return std::max(floor, 20.0 * std::log10(std::fabs(e)));
}

}  // namespace kestrova
