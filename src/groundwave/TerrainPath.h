#pragma once

#include "groundwave/SmoothSurface.h"
#include "groundwave/StepReciprocals.h"
#include "groundwave/TerrainPathInputs.h"
#include "groundwave/TerrainPathResult.h"

#include <cstddef>
#include <span>
#include <vector>

// The ground wave over real terrain: the smooth-earth ground wave
// (GroundWave.h) joined to the profile by the delta-Bullington method (ITU-R
// P.1812-6 §4.3, the general path of ITU-R P.526-16 §4.5):
//
//     L = L_fs + L_sph + L_bull(terrain) − L_bull(smooth earth)
//
// L_sph being the ground wave's excess over free space for the antennas'
// effective heights above the path's smooth surface
// (SmoothSurface.h), over the path's length, and L_bull the Bullington
// diffraction over the real profile (antennas at their heights above sea
// level) and over a profile of zeros (antennas at their effective heights).
// The published form floors the correction, L_bull(terrain) + max(L_sph −
// L_bull(smooth), 0); that floor suits a diffraction loss that never falls
// below free space, but the ground wave's does near the station (down to 6 dB
// below it, where the ground's image adds to the direct wave), and the floor
// would there put the smooth earth's Bullington in its place. Without it a
// flat profile gives exactly the smooth-earth ground wave at every distance.
//
// N_s comes from N_0 and the path's mean height over its middle four fifths,
// N_s = N_0 e^{−h/9460 m}, as the Irregular Terrain Model derives it, held
// at the method's lowest 250 N-units over high ground (above about 1750 m).
//
// The smooth-earth method holds for antennas 0 to 50 m above the ground. An
// effective height above 50 m (a station on a hill over a plain) is taken as
// 50 m and the plane-earth height gain 20 log10(h / 50 m) of that antenna is
// then subtracted, but the loss is never brought below the smaller of its
// value at 50 m and 6.02 dB under free space (the direct and reflected waves
// in phase). At 50 m the gain is 0 dB, so the loss is continuous as an
// antenna is raised through the switch.
namespace kestrova::groundwave {

// The lowest N_s the smooth-earth method takes, and the highest.
inline constexpr double lowestSurfaceRefractivityNUnits = 250.0;
inline constexpr double highestSurfaceRefractivityNUnits = 400.0;
// The highest antenna the smooth-earth method takes.
inline constexpr double highestSmoothEarthAntennaMeters = 50.0;

// N_s = N_0 e^{−h/9460 m}, held within the method's 250 to 400 N-units. Pure: thread-safe.
double surfaceRefractivityNUnits(double seaLevelRefractivityNUnits, double pathHeightMeters);

// The ground wave over one profile (`heights` above sea level, transmitter
// first, `intervalMeters` apart), receiver at its last point. Out-of-range
// inputs come back as an error in the result. Pure: thread-safe.
TerrainPathResult terrainPathLoss(std::span<const double> heights, double intervalMeters,
                                  const TerrainPathInputs& inputs);

// terrainPathLoss for every prefix of one profile, a receiver at each of its
// points in turn, with what no prefix changes worked out once: each
// prediction equals terrainPathLoss over that prefix, to the bit. Not
// thread-safe while setProfile runs; predict is const and may be called from
// several threads between.
class TerrainPathPredictor {
public:
    explicit TerrainPathPredictor(const TerrainPathInputs& inputs) : inputs_(inputs) {}

    // A new profile, copied.
    void setProfile(std::span<const double> heights, double intervalMeters);
    // The receiver at point `steps` (≥ 1) of the profile.
    TerrainPathResult predict(std::size_t steps) const;

    const TerrainPathInputs& inputs() const { return inputs_; }

private:
    TerrainPathInputs inputs_;
    std::vector<double> heights_;
    double intervalMeters_ = 0.0;
    StepReciprocals reciprocals_;
    LeastSquaresSums lineSums_;
    std::vector<double> heightSums_;  // Σ of the first j heights, for the path's mean height
};

}  // namespace kestrova::groundwave
