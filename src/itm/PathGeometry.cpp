#include "itm/PathGeometry.h"

#include "itm/HorizonSearch.h"
#include "itm/LeastSquaresLine.h"
#include "itm/TerrainIrregularity.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova::itm::PathGeometry {

namespace {

double positivePart(double value) { return value > 0.0 ? value : 0.0; }

}  // namespace

double roughEarthHorizonMeters(double effectiveHeightMeters, double terrainIrregularityMeters,
                               double curvaturePerMeter) {
    return std::sqrt(2.0 * effectiveHeightMeters / curvaturePerMeter) *
           std::exp(-0.07 * std::sqrt(terrainIrregularityMeters / std::max(effectiveHeightMeters, 5.0)));
}

double roughEarthHorizonAngleRadians(double effectiveHeightMeters, double horizonDistanceMeters,
                                     double terrainIrregularityMeters, double curvaturePerMeter) {
    const double smoothHorizon = std::sqrt(2.0 * effectiveHeightMeters / curvaturePerMeter);
    return (0.65 * terrainIrregularityMeters * (smoothHorizon / horizonDistanceMeters - 1.0) -
            2.0 * effectiveHeightMeters) /
           smoothHorizon;
}

Geometry analysePath(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                     double curvaturePerMeter) {
    const std::size_t intervals = profile.intervalCount();
    const auto distances = sampleDistances(intervals > 0 ? intervals - 1 : 0, profile.intervalMeters);
    return analysePath(profile, transmitterHeightMeters, receiverHeightMeters, curvaturePerMeter, distances);
}

Geometry analysePath(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                     double curvaturePerMeter, const SampleDistances& distances) {
    const std::array<double, 2> antennaHeights{transmitterHeightMeters, receiverHeightMeters};
    Geometry geometry;
    geometry.distanceMeters = profile.distanceMeters();
    const double distance = geometry.distanceMeters;

    const auto horizons = HorizonSearch::findHorizons(profile, transmitterHeightMeters, receiverHeightMeters,
                                                      curvaturePerMeter, distances);
    geometry.horizonAnglesRadians = horizons.anglesRadians;
    geometry.horizonDistancesMeters = horizons.distancesMeters;

    // The terrain that matters starts some way from each antenna: 15 antenna
    // heights out, or a tenth of the way to its horizon if that is nearer.
    const double terrainStart = std::min(15.0 * antennaHeights[0], 0.1 * horizons.distancesMeters[0]);
    const double terrainEnd = distance - std::min(15.0 * antennaHeights[1], 0.1 * horizons.distancesMeters[1]);
    const double irregularity = TerrainIrregularity::irregularityMeters(profile, terrainStart, terrainEnd);
    geometry.terrainIrregularityMeters = irregularity;

    auto& effective = geometry.effectiveHeightsMeters;
    if (horizons.distancesMeters[0] + horizons.distancesMeters[1] > 1.5 * distance) {
        // Line of sight: one ground line for the whole terrain.
        const auto ground = LeastSquaresLine::fitLine(profile, terrainStart, terrainEnd);
        effective[0] = antennaHeights[0] + positivePart(profile.front() - ground.startElevationMeters);
        effective[1] = antennaHeights[1] + positivePart(profile.back() - ground.endElevationMeters);
        auto& horizon = geometry.horizonDistancesMeters;
        for (std::size_t j = 0; j < 2; ++j) {
            horizon[j] = roughEarthHorizonMeters(effective[j], irregularity, curvaturePerMeter);
        }
        // Horizons that fall short of the path would make it transhorizon:
        // raise both antennas until they meet it.
        const double reach = horizon[0] + horizon[1];
        if (reach <= distance) {
            const double raise = (distance / reach) * (distance / reach);
            for (std::size_t j = 0; j < 2; ++j) {
                effective[j] *= raise;
                horizon[j] = roughEarthHorizonMeters(effective[j], irregularity, curvaturePerMeter);
            }
        }
        for (std::size_t j = 0; j < 2; ++j) {
            geometry.horizonAnglesRadians[j] =
                roughEarthHorizonAngleRadians(effective[j], horizon[j], irregularity, curvaturePerMeter);
        }
    } else {
        // Beyond the horizon: each antenna's ground line runs from its
        // terrain start to most of the way to its horizon.
        const auto transmitterGround =
            LeastSquaresLine::fitLine(profile, terrainStart, 0.9 * horizons.distancesMeters[0]);
        const auto receiverGround =
            LeastSquaresLine::fitLine(profile, distance - 0.9 * horizons.distancesMeters[1], terrainEnd);
        effective[0] = antennaHeights[0] + positivePart(profile.front() - transmitterGround.startElevationMeters);
        effective[1] = antennaHeights[1] + positivePart(profile.back() - receiverGround.endElevationMeters);
    }
    return geometry;
}

std::ostream& operator<<(std::ostream& out, const Geometry& geometry) {
    return out << "Geometry{" << geometry.distanceMeters << " m, effective heights "
               << geometry.effectiveHeightsMeters[0] << " / " << geometry.effectiveHeightsMeters[1]
               << " m, horizons " << geometry.horizonDistancesMeters[0] << " / " << geometry.horizonDistancesMeters[1]
               << " m at " << geometry.horizonAnglesRadians[0] << " / " << geometry.horizonAnglesRadians[1]
               << " rad, delta h " << geometry.terrainIrregularityMeters << " m}";
}

}  // namespace kestrova::itm::PathGeometry
