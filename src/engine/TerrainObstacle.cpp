#include "engine/TerrainObstacle.h"

#include "engine/KnifeEdgeDiffraction.h"
#include "geodesy/GeoMath.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrova::TerrainObstacle {

namespace {

void abortPastProfile(std::size_t index, TerrainProfileView profile) {
    std::fprintf(stderr, "TerrainDiffractionModel: index %zu out of range (%zu points)\n", index,
                 profile.points.size());
    std::abort();
}

}  // namespace

double endpointHeightASL(std::size_t index, TerrainProfileView profile) {
    if (index == 0) return profile.transmitterHeightASL();
    if (index >= profile.points.size()) abortPastProfile(index, profile);
    if (index == profile.points.size() - 1) return profile.receiverHeightASL();
    return profile.points[index].groundElevationMeters;
}

std::optional<Obstacle> mainObstacle(TerrainProfileView profile, std::size_t lowIndex, std::size_t highIndex) {
    if (highIndex < lowIndex + 2) return std::nullopt;
    if (highIndex >= profile.points.size()) abortPastProfile(highIndex, profile);
    const auto& points = profile.points;
    const double dLow = points[lowIndex].distanceMeters;
    const double dHigh = points[highIndex].distanceMeters;
    const double span = dHigh - dLow;
    if (!(span > 0.0)) return std::nullopt;
    const double hLow = endpointHeightASL(lowIndex, profile);
    const double hHigh = endpointHeightASL(highIndex, profile);

    std::optional<Obstacle> main;
    double mainHeight = std::numeric_limits<double>::lowest();
    for (std::size_t i = lowIndex + 1; i < highIndex; ++i) {
        const double d1 = points[i].distanceMeters - dLow;
        if (!(d1 > 0.0)) continue;
        const double d2 = dHigh - points[i].distanceMeters;
        if (!(d2 > 0.0)) continue;
        const double height = (GeoMath::earthBulgeMeters(d1, d2) + points[i].groundElevationMeters)
                              - (d1 / span * (hHigh - hLow) + hLow);
        if (height > mainHeight) {
            mainHeight = height;
            main = Obstacle{i, height, d1, d2};
        }
    }
    return main;
}

double knifeEdgeLossDb(const Obstacle& obstacle, double wavelengthMeters) {
    return KnifeEdgeDiffraction::diffractionLossDb(KnifeEdgeDiffraction::diffractionParameter(
        obstacle.heightAboveLineMeters, obstacle.d1Meters, obstacle.d2Meters, wavelengthMeters));
}

}  // namespace kestrova::TerrainObstacle
