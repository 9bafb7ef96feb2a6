#pragma once

#include "engine/PropagationModel.h"

#include <cstddef>

namespace kestrova {

// Received power in dBm at the end of a terrain profile: EIRP, less free-space
// loss over the path, less the knife-edge losses of the main obstacle and of the
// obstacles found on the sub-paths either side of it (to a fixed depth), plus
// the receiving antenna gain. No ground reflection, climate or statistics.
// Immutable: safe to share between threads.
class TerrainDiffractionModel final : public PropagationModel {
public:
    TerrainDiffractionModel() = default;

    double evaluate(TerrainProfileView profile, const SiteParameters& parameters) const override;

private:
    // Total diffraction loss between two profile indices.
    double diffractionLossDb(TerrainProfileView profile, std::size_t lowIndex, std::size_t highIndex,
                             int depth) const;

    // Levels of sub-path search after the main obstacle.
    int maxRecursionDepth = 2;
};

}  // namespace kestrova
