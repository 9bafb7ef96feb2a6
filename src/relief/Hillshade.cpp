#include "relief/Hillshade.h"

#include <numbers>

namespace kestrova::Hillshade {

SunVector towardSun(const Sun& sun) {
    constexpr double radiansPerDegree = std::numbers::pi / 180.0;
    const double azimuth = sun.azimuthDegrees * radiansPerDegree;
    const double altitude = sun.altitudeDegrees * radiansPerDegree;
    return {std::sin(azimuth) * std::cos(altitude), std::cos(azimuth) * std::cos(altitude), std::sin(altitude)};
}

}  // namespace kestrova::Hillshade
