#include "geodesy/GeoMath.h"

#include <cmath>

namespace kestrova::GeoMath {

double distanceMeters(const GeoCoordinate& from, const GeoCoordinate& to) {
    const double phi1 = degreesToRadians(from.latitude);
    const double phi2 = degreesToRadians(to.latitude);
    const double deltaLambda = degreesToRadians(to.longitude - from.longitude);
    const double deltaPhi = phi2 - phi1;
    const double sinHalfLambda = std::sin(deltaLambda / 2.0);
    const double sinHalfPhi = std::sin(deltaPhi / 2.0);
    const double a = std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda
                     + sinHalfPhi * sinHalfPhi;
    const double c = 2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
    return earthRadiusMeters * c;
}

double initialBearingDegrees(const GeoCoordinate& from, const GeoCoordinate& to) {
    const double phi1 = degreesToRadians(from.latitude);
    const double phi2 = degreesToRadians(to.latitude);
    const double deltaLambda = degreesToRadians(to.longitude - from.longitude);
    const double theta = std::atan2(std::sin(deltaLambda) * std::cos(phi2),
                                    std::cos(phi1) * std::sin(phi2)
                                        - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda));
    return std::fmod(radiansToDegrees(theta) + 360.0, 360.0);
}

GeoCoordinate destination(const GeoCoordinate& from, double bearingDegrees, double distanceMeters) {
    const double delta = distanceMeters / earthRadiusMeters;
    const double theta = degreesToRadians(bearingDegrees);
    const double phi1 = degreesToRadians(from.latitude);
    const double lambda1 = degreesToRadians(from.longitude);
    const double sinPhi2 = std::sin(phi1) * std::cos(delta)
                           + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    const double phi2 = std::asin(sinPhi2);
    const double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                                std::cos(delta) - std::sin(phi1) * sinPhi2);
    return GeoCoordinate{radiansToDegrees(phi2),
                         std::fmod(radiansToDegrees(lambda2) + 540.0, 360.0) - 180.0};
}

}  // namespace kestrova::GeoMath
