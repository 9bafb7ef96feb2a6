#include "engine/TerrainDiffractionModel.h"

#include "engine/FreeSpacePathLoss.h"
#include "engine/KnifeEdgeDiffraction.h"
#include "geodesy/GeoMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrova {

double TerrainDiffractionModel::evaluate(TerrainProfileView profile, const SiteParameters& parameters) const {
    const double eirp = parameters.eirpDbm();
    const std::size_t n = profile.points.size();
    if (n < 2) return eirp + parameters.receiverAntennaGainDbi;
    const double distance = profile.points.back().distanceMeters;
    if (!(distance > 1.0)) return eirp + parameters.receiverAntennaGainDbi;

    const double freeSpace = FreeSpacePathLoss::lossDb(distance, profile.frequencyMHz);
    const double diffraction = diffractionLossDb(profile, 0, n - 1, maxRecursionDepth);
    return eirp - (diffraction + freeSpace) + parameters.receiverAntennaGainDbi;
}

double TerrainDiffractionModel::endpointHeightASL(std::size_t index, TerrainProfileView profile) {
    if (index == 0) return profile.transmitterHeightASL();
    if (index >= profile.points.size()) {
        std::fprintf(stderr, "TerrainDiffractionModel: index %zu out of range (%zu points)\n", index,
                     profile.points.size());
        std::abort();
    }
    if (index == profile.points.size() - 1) return profile.receiverHeightASL();
    return profile.points[index].groundElevationMeters;
}

double TerrainDiffractionModel::diffractionLossDb(TerrainProfileView profile, std::size_t lowIndex,
                                                  std::size_t highIndex, int depth) const {
    if (highIndex < lowIndex + 2) return 0.0;
    if (highIndex >= profile.points.size()) {
        std::fprintf(stderr, "TerrainDiffractionModel: index %zu out of range (%zu points)\n", highIndex,
                     profile.points.size());
        std::abort();
    }
    const auto& points = profile.points;
    const double dLow = points[lowIndex].distanceMeters;
    const double dHigh = points[highIndex].distanceMeters;
    const double span = dHigh - dLow;
    if (!(span > 0.0)) return 0.0;
    const double hLow = endpointHeightASL(lowIndex, profile);
    const double hHigh = endpointHeightASL(highIndex, profile);

    // Main obstacle: the point on which the bulged terrain rises highest above
    // the line between the ends; of equal heights the one nearest lowIndex.
    bool found = false;
    std::size_t mainIndex = 0;
    double mainHeight = std::numeric_limits<double>::lowest();
    double mainD1 = 0.0;
    double mainD2 = 0.0;
    for (std::size_t i = lowIndex + 1; i < highIndex; ++i) {
        const double d1 = points[i].distanceMeters - dLow;
        if (!(d1 > 0.0)) continue;
        const double d2 = dHigh - points[i].distanceMeters;
        if (!(d2 > 0.0)) continue;
        const double height = (GeoMath::earthBulgeMeters(d1, d2) + points[i].groundElevationMeters)
                              - (d1 / span * (hHigh - hLow) + hLow);
        if (height > mainHeight) {
            found = true;
            mainIndex = i;
            mainHeight = height;
            mainD1 = d1;
            mainD2 = d2;
        }
    }
    if (!found || !(mainHeight > 0.0)) return 0.0;

    const double wavelength = FreeSpacePathLoss::wavelengthMeters(profile.frequencyMHz);
    const double v = KnifeEdgeDiffraction::diffractionParameter(mainHeight, mainD1, mainD2, wavelength);
    const double loss = KnifeEdgeDiffraction::diffractionLossDb(v);
    if (depth < 1) return loss;
    return loss + diffractionLossDb(profile, lowIndex, mainIndex, depth - 1)
           + diffractionLossDb(profile, mainIndex, highIndex, depth - 1);
}

}  // namespace kestrova
