#pragma once

#include "geodesy/GeoCoordinate.h"

#include <numbers>
#include <type_traits>

// Spherical-earth arithmetic. Pure functions: thread-safe, no allocation, no failure.
namespace kestrova::GeoMath {

inline constexpr double pi = std::numbers::pi;
inline constexpr double earthRadiusMeters = 6371000.0;
// Radio paths bend with the atmosphere; k = 4/3 is the standard refraction factor.
inline constexpr double effectiveEarthRadiusMeters = earthRadiusMeters * 4.0 / 3.0;

constexpr double degreesToRadians(double degrees) { return degrees * pi / 180.0; }
constexpr double radiansToDegrees(double radians) { return radians * 180.0 / pi; }

// Haversine great-circle distance on earthRadiusMeters.
double distanceMeters(const GeoCoordinate& from, const GeoCoordinate& to);

// Initial bearing from `from` to `to`, degrees clockwise from true north, in [0, 360).
double initialBearingDegrees(const GeoCoordinate& from, const GeoCoordinate& to);

// Point reached along the great circle; longitude normalised to [-180, 180).
GeoCoordinate destination(const GeoCoordinate& from, double bearingDegrees, double distanceMeters);

// Many destinations along one bearing from one start: the trigonometry of the
// start and the bearing is done once. Gives bit-for-bit what destination() gives.
class GreatCircleWalk {
public:
    GreatCircleWalk(const GeoCoordinate& from, double bearingDegrees);
    GeoCoordinate at(double distanceMeters) const;

private:
    double lambda1_;
    double sinPhi1_, cosPhi1_;
    double sinTheta_, cosTheta_;
};

// Height by which the (k = 4/3) earth rises above the chord between two path ends.
// (A template so that two points can be computed side by side; see DoublePair.)
// Whole numbers take the double form, so 10000 m reads as 10000.0 and nothing
// is truncated.
template <class Number>
    requires(!std::is_integral_v<Number>)
constexpr Number earthBulgeMeters(Number d1, Number d2) {
    return d1 * d2 / (2.0 * effectiveEarthRadiusMeters);
}
constexpr double earthBulgeMeters(double d1, double d2) { return earthBulgeMeters<double>(d1, d2); }

}  // namespace kestrova::GeoMath
