#pragma once

#include "engine/SiteParameters.h"
#include "engine/TerrainProfile.h"

namespace kestrova {

// Scores a receiver standing at the end of a terrain profile; larger is better,
// the unit is the model's own. Implementations are stateless and safe to call
// from many threads at once; evaluate never fails.
class PropagationModel {
public:
    virtual ~PropagationModel() = default;
    virtual double evaluate(TerrainProfileView profile, const SiteParameters& parameters) const = 0;
};

}  // namespace kestrova
