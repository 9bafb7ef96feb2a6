#include "engine/TerrainDiffractionModel.h"

#include "engine/FreeSpacePathLoss.h"
#include "engine/TerrainObstacle.h"

#include <optional>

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

double TerrainDiffractionModel::diffractionLossDb(TerrainProfileView profile, std::size_t lowIndex,
                                                  std::size_t highIndex, int depth) const {
    const std::optional<TerrainObstacle::Obstacle> main = TerrainObstacle::mainObstacle(profile, lowIndex, highIndex);
    if (!main || !(main->heightAboveLineMeters > 0.0)) return 0.0;

    const double loss =
        TerrainObstacle::knifeEdgeLossDb(*main, FreeSpacePathLoss::wavelengthMeters(profile.frequencyMHz));
    if (depth < 1) return loss;
    return loss + diffractionLossDb(profile, lowIndex, main->index, depth - 1)
           + diffractionLossDb(profile, main->index, highIndex, depth - 1);
}

}  // namespace kestrova
