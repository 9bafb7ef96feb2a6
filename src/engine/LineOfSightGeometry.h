#pragma once

#include "engine/FreeSpacePathLoss.h"
#include "engine/FresnelZone.h"
#include "engine/TerrainProfile.h"
#include "geodesy/GeoMath.h"

#include <type_traits>

namespace kestrova {

// The straight line between the two antennas of a terrain profile and the
// terrain as that line sees it: ground plus the (k = 4/3) earth bulge. A point
// is given by its distances d1 from the transmitter and d2 from the receiver; the
// point functions take a double, or a DoublePair of two points at once.
// Immutable value: safe to share between threads.
struct LineOfSightGeometry {
    explicit LineOfSightGeometry(TerrainProfileView profile)
        : totalDistanceMeters(profile.totalDistanceMeters()),
          transmitterASL(profile.transmitterHeightASL()),
          riseMeters(profile.receiverHeightASL() - transmitterASL),
          wavelengthMeters(FreeSpacePathLoss::wavelengthMeters(profile.frequencyMHz)) {}

    double totalDistanceMeters;
    double transmitterASL;
    double riseMeters;  // receiver height above sea level less the transmitter's
    double wavelengthMeters;

    template <class Number>
        requires(!std::is_integral_v<Number>)
    Number rayHeightASL(Number d1) const {
        return (d1 / totalDistanceMeters) * riseMeters + transmitterASL;
    }
    template <class Number>
        requires(!std::is_integral_v<Number>)
    static Number bulgedGroundASL(Number groundASL, Number d1, Number d2) {
        return groundASL + GeoMath::earthBulgeMeters(d1, d2);
    }
    // Clearance between the ray and the bulged ground in first Fresnel radii.
    template <class Number>
        requires(!std::is_integral_v<Number>)
    static Number clearanceRatio(Number rayASL, Number bulgedGroundASL, Number fresnelRadiusMeters) {
        return (rayASL - bulgedGroundASL) / fresnelRadiusMeters;
    }
    template <class Number>
        requires(!std::is_integral_v<Number>)
    Number fresnelRadiusMeters(Number d1, Number d2) const {
        return FresnelZone::firstZoneRadiusForWavelengthMeters(d1, d2, wavelengthMeters);
    }
};

}  // namespace kestrova
