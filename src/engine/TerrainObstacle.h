#pragma once

#include "engine/TerrainProfile.h"

#include <cstddef>
#include <optional>

// The main obstacle of a (sub-)path of a terrain profile, as the knife-edge
// diffraction reads it. Pure functions: thread-safe.
namespace kestrova::TerrainObstacle {

// A profile point with its height above the line joining the sub-path's ends
// (negative below it) and its distances to those ends. Plain value.
struct Obstacle {
    std::size_t index = 0;
    double heightAboveLineMeters = 0.0;
    double d1Meters = 0.0;
    double d2Meters = 0.0;
};

// Height above sea level of a sub-path end: the antennas stand on the two
// profile ends; an intermediate point used as an end is bare ground. Aborts when
// `index` is past the profile.
double endpointHeightASL(std::size_t index, TerrainProfileView profile);

// The point strictly between `lowIndex` and `highIndex` on which the bulged
// terrain rises highest above the line between the ends; of equal heights the
// one nearest `lowIndex`. Nothing when no such point lies at positive distances
// from both ends. Aborts when `highIndex` is past the profile.
std::optional<Obstacle> mainObstacle(TerrainProfileView profile, std::size_t lowIndex, std::size_t highIndex);

// The single knife-edge loss J(v) of `obstacle`, in dB, never negative.
double knifeEdgeLossDb(const Obstacle& obstacle, double wavelengthMeters);

}  // namespace kestrova::TerrainObstacle
