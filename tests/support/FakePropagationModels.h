#pragma once

#include "engine/PropagationModel.h"

namespace kestrova::testing {

// Scores a path with the transmitting antenna gain the calculator passes in,
// so a test can see the per-bearing gain offset. Stateless: thread-safe.
class GainScoreModel final : public PropagationModel {
public:
    double evaluate(TerrainProfileView, const SiteParameters& parameters) const override {
        return parameters.antennaGainDbi;
    }
};

// Scores a path with minus its number of points, so a test can see exactly
// which prefix the calculator handed over. Stateless: thread-safe.
class NegativePointCountModel final : public PropagationModel {
public:
    double evaluate(TerrainProfileView profile, const SiteParameters&) const override {
        return -static_cast<double>(profile.points.size());
    }
};

}  // namespace kestrova::testing
