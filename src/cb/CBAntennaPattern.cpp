#include "cb/CBAntennaPattern.h"

#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova {

double CBAntennaPattern::azimuthOffsetDb(double degreesFromFront) const {
    if (!std::isfinite(degreesFromFront)) return azimuthDb.front();
    const double turned = std::fmod(std::fmod(degreesFromFront, 360.0) + 360.0, 360.0);
    const double whole = std::floor(turned);
    const auto below = static_cast<std::size_t>(whole) % azimuthSteps;
    const std::size_t above = (below + 1) % azimuthSteps;
    const double t = turned - whole;
    return azimuthDb[below] + t * (azimuthDb[above] - azimuthDb[below]);
}

double CBAntennaPattern::elevationOffsetDb(double elevationDegrees) const {
    if (!hasElevation() || !std::isfinite(elevationDegrees)) return 0.0;
    const double index = std::clamp(elevationDegrees, -90.0, 90.0) + 90.0;
    const auto below = static_cast<std::size_t>(std::min(std::floor(index), double{elevationSteps - 2}));
    const double t = index - static_cast<double>(below);
    const double gain = elevationDb[below] + t * (elevationDb[below + 1] - elevationDb[below]);
    return std::max(floorDb, gain);
}

std::ostream& operator<<(std::ostream& out, const CBAntennaPattern& pattern) {
    out << "CBAntennaPattern{front/back " << pattern.frontToBackDb() << " dB, rotation "
        << pattern.fileRotationDegrees << " deg";
    if (pattern.peakGainDbi) out << ", " << *pattern.peakGainDbi << " dBi";
    return out << (pattern.hasElevation() ? ", with elevation}" : "}");
}

double pathElevationDegrees(double riseMeters, double distanceMeters) {
    if (!(distanceMeters > 0.0)) return 0.0;
    // The far end sinks by the earth bulge seen from the near end.
    const double drop = distanceMeters * distanceMeters / (2.0 * GeoMath::effectiveEarthRadiusMeters);
    return GeoMath::radiansToDegrees(std::atan2(riseMeters - drop, distanceMeters));
}

}  // namespace kestrova
