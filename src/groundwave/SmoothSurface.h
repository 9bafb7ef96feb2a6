#pragma once

#include "groundwave/StepReciprocals.h"

#include <cstddef>
#include <span>
#include <vector>

// The smooth surface a terrain path's ground wave is worked out over: the
// straight line fitted to the profile by least squares, kept no higher than
// the ground at either end (ITU-R P.1812-6 §4.3.3). The antennas' heights
// above it are the path's effective heights.
//
// The diffraction model of ITU-R P.1812 also lowers the line under the main
// obstruction, by the obstruction's height above the line between the
// antennas. That is left out: it raises the effective heights behind an
// obstruction, and the ground wave of low antennas gains more from higher
// effective heights than Bullington charges for the obstruction, so that a
// ridge would raise the level behind it.
namespace kestrova::groundwave {

// The surface's heights above sea level at the two ends of a path. Plain value.
struct SurfaceEnds {
    double transmitterMeters = 0.0;
    double receiverMeters = 0.0;
};

// The sums the least-squares line is made of, for every prefix of one
// profile at equal steps, so that a prefix's line is two look-ups, not a pass
// over it. Immutable once built: safe to share between threads.
class LeastSquaresSums {
public:
    LeastSquaresSums() = default;
    explicit LeastSquaresSums(std::span<const double> heights);

    // The line fitted to the first `steps` intervals (steps ≥ 1): h_st =
    // (2 v1 d − v2) / d², h_sr = (v2 − v1 d) / d².
    SurfaceEnds line(std::size_t steps) const;

private:
    // With d_i = i Δ: v1 = Δ Σ (h_i + h_{i−1}), v2 = Δ² Σ (h_i (3i − 1) + h_{i−1} (3i − 2)).
    std::vector<double> v1OverStep_;
    std::vector<double> v2OverStepSquared_;
};

// The least-squares ends `line` kept no higher than the ground under either
// antenna: the surface the effective heights are measured from. Pure: thread-safe.
SurfaceEnds heldToTheGround(SurfaceEnds line, double transmitterGroundMeters, double receiverGroundMeters);

}  // namespace kestrova::groundwave
