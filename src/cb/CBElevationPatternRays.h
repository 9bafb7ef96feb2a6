#pragma once

#include "cb/CBAntennaPattern.h"
#include "engine/RayModel.h"

namespace kestrova {

// Adds an antenna's vertical-plane pattern to another ray model's levels: each
// sample's level gains the pattern toward the elevation at which the
// transmitting antenna sees the receiving one (ground and antenna heights, the
// earth bulge). A blocked sample stays blocked. Immutable: safe to call from many
// threads at once, as the wrapped model is.
class CBElevationPatternRays final : public RayModel {
public:
    // Both must outlive this.
    CBElevationPatternRays(const RayModel& levels, const CBAntennaPattern& pattern)
        : levels_(levels), pattern_(pattern) {}

    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override;

    // The elevation from the ray's transmitter to a receiver at point `index`, degrees.
    static double elevationDegrees(const TerrainProfile& ray, std::size_t index);

private:
    const RayModel& levels_;
    const CBAntennaPattern& pattern_;
};

}  // namespace kestrova
