#pragma once

#include "engine/RayModel.h"

namespace kestrova {

// The CB line-of-sight scoring of every prefix of a ray at once: each score
// bit-identical to CBLineOfSightModel::evaluate on that prefix. A prefix is
// tested first at the point that blocked the one before it (a ridge that hides
// one sample mostly hides the next), so a blocked prefix usually costs one
// point rather than a walk along the whole path. Stateless: safe to share
// between threads.
class CBLineOfSightRays final : public RayModel {
public:
    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override;
};

}  // namespace kestrova
