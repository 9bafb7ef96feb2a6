#pragma once

#include "engine/PropagationModel.h"

#include <cstddef>
#include <optional>

namespace kestrova {

// Least first-Fresnel-zone clearance along the path, in percent of the zone
// radius, with the earth bulge added to the terrain: 100 = one full radius clear,
// negative = terrain above the direct ray. Reads only the profile. Stateless:
// safe to share between threads.
class SimpleLOSModel final : public PropagationModel {
public:
    double evaluate(TerrainProfileView profile, const SiteParameters& parameters) const override;

    // The same score without the unused parameters, for models built on this one.
    static double clearancePercent(TerrainProfileView profile);

    // A point where the direct ray passes below the bulged ground (a clearance
    // below 0), or none: none exactly when clearancePercent(profile) >= 0. Tries
    // point `firstTry` first (the point that blocked a neighbouring profile, say,
    // which often blocks this one too), then the others from the transmitter out,
    // and stops at the first that blocks.
    static std::optional<std::size_t> blockingPoint(TerrainProfileView profile, std::size_t firstTry);
};

}  // namespace kestrova
