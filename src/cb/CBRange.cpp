#include "cb/CBRange.h"

#include "engine/FreeSpacePathLoss.h"
#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>

namespace kestrova::CBRange {

namespace {

// The radio horizon of a height h is sqrt(2 R h) on the effective (k = 4/3) earth.
constexpr double twiceEffectiveEarthRadiusMeters = 2.0 * GeoMath::effectiveEarthRadiusMeters;
constexpr double minimumLossHeightMeters = 0.5;
constexpr double nearestMeters = 1.0;
constexpr double farthestMeters = 2000000.0;
constexpr int bisectionRounds = 60;

}  // namespace

double flatGroundLossDb(double distanceMeters, double frequencyMHz, double transmitterHeightMeters,
                        double receiverHeightMeters) {
    const double freeSpace = FreeSpacePathLoss::lossDb(distanceMeters, frequencyMHz);
    const double planeEarth = 40.0 * std::log10(distanceMeters)
                              - 20.0 * std::log10(std::max(transmitterHeightMeters, minimumLossHeightMeters))
                              - 20.0 * std::log10(std::max(receiverHeightMeters, minimumLossHeightMeters));
    return freeSpace <= planeEarth ? planeEarth : freeSpace;
}

double radioHorizonKm(double transmitterHeightMeters, double receiverHeightMeters) {
    return (std::sqrt(std::max(transmitterHeightMeters, 0.0) * twiceEffectiveEarthRadiusMeters)
            + std::sqrt(std::max(receiverHeightMeters, 0.0) * twiceEffectiveEarthRadiusMeters))
           / 1000.0;
}

double flatGroundRangeKm(double eirpDbm, double receiverGainDbi, double frequencyMHz,
                         double transmitterHeightMeters, double receiverHeightMeters, double thresholdDbm) {
    const double horizonKm = radioHorizonKm(transmitterHeightMeters, receiverHeightMeters);
    // A comparison with NaN is false: a non-number counts as below the threshold.
    const auto reaches = [&](double distanceMeters) {
        const double received = (eirpDbm + receiverGainDbi)
                                - flatGroundLossDb(distanceMeters, frequencyMHz, transmitterHeightMeters,
                                                   receiverHeightMeters);
        return received >= thresholdDbm;
    };
    if (!reaches(nearestMeters)) return 0.0;
    if (reaches(farthestMeters)) return horizonKm;
    double lo = nearestMeters;
    double hi = farthestMeters;
    for (int round = 0; round < bisectionRounds; ++round) {
        const double mid = (hi + lo) * 0.5;
        if (reaches(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return std::min(horizonKm, lo / 1000.0);
}

}  // namespace kestrova::CBRange
