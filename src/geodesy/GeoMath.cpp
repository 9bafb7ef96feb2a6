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
    const double sinSquaredHalfLambda = sinHalfLambda * sinHalfLambda;
    const double sinSquaredHalfPhi = sinHalfPhi * sinHalfPhi;
    const double a = std::cos(phi1) * std::cos(phi2) * sinSquaredHalfLambda + sinSquaredHalfPhi;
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

GreatCircleWalk::GreatCircleWalk(const GeoCoordinate& from, double bearingDegrees)
    : lambda1_(degreesToRadians(from.longitude)),
      sinPhi1_(std::sin(degreesToRadians(from.latitude))),
      cosPhi1_(std::cos(degreesToRadians(from.latitude))),
      sinTheta_(std::sin(degreesToRadians(bearingDegrees))),
      cosTheta_(std::cos(degreesToRadians(bearingDegrees))) {}

GeoCoordinate GreatCircleWalk::at(double distanceMeters) const {
    const double delta = distanceMeters / earthRadiusMeters;
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double sinPhi2 = sinPhi1_ * cosDelta + cosPhi1_ * sinDelta * cosTheta_;
    const double phi2 = std::asin(sinPhi2);
    const double lambda2 = lambda1_ + std::atan2(sinTheta_ * sinDelta * cosPhi1_, cosDelta - sinPhi1_ * sinPhi2);
    return GeoCoordinate{radiansToDegrees(phi2), std::fmod(radiansToDegrees(lambda2) + 540.0, 360.0) - 180.0};
}

GeoCoordinate destination(const GeoCoordinate& from, double bearingDegrees, double distanceMeters) {
    return GreatCircleWalk(from, bearingDegrees).at(distanceMeters);
}

}  // namespace kestrova::GeoMath
