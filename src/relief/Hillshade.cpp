#include "relief/Hillshade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova::Hillshade {

namespace {

// The weighted difference of Horn's method: 1, 2, 1 across the far minus the near side.
double weightedDifference(double nearA, double nearB, double nearC, double farA, double farB, double farC) {
    return (farA + 2.0 * farB + farC) - (nearA + 2.0 * nearB + nearC);
}

}  // namespace

Gradient hornGradient(const std::array<double, 9>& h, double westToEastMeters, double southToNorthMeters) {
    Gradient gradient;
    if (westToEastMeters > 0.0) {
        gradient.eastward = weightedDifference(h[0], h[3], h[6], h[2], h[5], h[8]) / (4.0 * westToEastMeters);
    }
    if (southToNorthMeters > 0.0) {
        gradient.northward = weightedDifference(h[6], h[7], h[8], h[0], h[1], h[2]) / (4.0 * southToNorthMeters);
    }
    return gradient;
}

double illumination(const Gradient& gradient, const Sun& sun) {
    constexpr double radiansPerDegree = std::numbers::pi / 180.0;
    const double azimuth = sun.azimuthDegrees * radiansPerDegree;
    const double altitude = sun.altitudeDegrees * radiansPerDegree;
    // The ground's upward normal (-dz/dx, -dz/dy, 1) against the unit vector toward
    // the sun, in east, north, up.
    const double towardSunEast = std::sin(azimuth) * std::cos(altitude);
    const double towardSunNorth = std::cos(azimuth) * std::cos(altitude);
    const double towardSunUp = std::sin(altitude);
    const double dot = -gradient.eastward * towardSunEast - gradient.northward * towardSunNorth + towardSunUp;
    const double normalLength = std::sqrt(gradient.eastward * gradient.eastward +
                                          gradient.northward * gradient.northward + 1.0);
    const double cosine = dot / normalLength;
    return std::isfinite(cosine) ? std::clamp(cosine, 0.0, 1.0) : 0.0;
}

}  // namespace kestrova::Hillshade
