#pragma once

#include "engine/FreeSpacePathLoss.h"
#include "engine/FresnelZone.h"
#include "engine/TerrainProfile.h"
#include "geodesy/GeoMath.h"

namespace kestrova {

// The straight line between the two antennas of a terrain profile and the
// terrain as that line sees it: ground plus the (k = 4/3) earth bulge. A point
// is given by its distances d1 from the transmitter and d2 from the receiver.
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

    double rayHeightASL(double d1) const { return (d1 / totalDistanceMeters) * riseMeters + transmitterASL; }
    static double bulgedGroundASL(double groundASL, double d1, double d2) {
        return groundASL + GeoMath::earthBulgeMeters(d1, d2);
    }
    // Clearance between the ray and the bulged ground in first Fresnel radii.
    static double clearanceRatio(double rayASL, double bulgedGroundASL, double fresnelRadiusMeters) {
        return (rayASL - bulgedGroundASL) / fresnelRadiusMeters;
    }
    double fresnelRadiusMeters(double d1, double d2) const {
        return FresnelZone::firstZoneRadiusForWavelengthMeters(d1, d2, wavelengthMeters);
    }
};

}  // namespace kestrova
