#pragma once

#include <cmath>

// How rough the terrain looks over a given distance, from the path's terrain
// irregularity Δh. Pure functions: safe from any thread.
namespace kestrova::itm::TerrainRoughness {

// Δh(d): the interdecile range expected over a stretch of `distanceMeters`;
// short stretches see less of the terrain's spread.
inline double irregularityOverMeters(double terrainIrregularityMeters, double distanceMeters) {
    return (1.0 - 0.8 * std::exp(-distanceMeters / 50e3)) * terrainIrregularityMeters;
}

// σ_h: the root-mean-square deviation of the terrain (and its clutter) from
// a smooth curve, for an interdecile range Δh(d) (never negative). The
// fourth root as two square roots: each an instruction, where pow is a call.
inline double heightDeviationMeters(double irregularityMeters) {
    return 0.78 * irregularityMeters * std::exp(-std::sqrt(std::sqrt(irregularityMeters / 16.0)));
}

}  // namespace kestrova::itm::TerrainRoughness
