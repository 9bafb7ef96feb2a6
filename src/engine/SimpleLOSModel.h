#pragma once

#include "engine/PropagationModel.h"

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
};

}  // namespace kestrova
