#pragma once

#include "groundwave/GroundWaveInputs.h"

namespace kestrova::groundwave {

// What a terrain path's ground wave needs besides the profile. Plain value:
// safe to copy and to share between threads.
struct TerrainPathInputs {
    // Antennas above the ground under them, at least 0 m (no upper limit: see TerrainPath.h).
    double transmitterHeightMeters = 2.0;
    double receiverHeightMeters = 2.0;
    double frequencyMHz = 27.185;  // 0.01 to 30 MHz
    double groundRelativePermittivity = 15.0;
    double groundConductivitySiemensPerMeter = 0.005;
    // N_0, the surface refractivity at sea level; the path's own N_s follows
    // from its height (surfaceRefractivityNUnits).
    double seaLevelRefractivityNUnits = 301.0;
    Polarization polarization = Polarization::vertical;

    friend bool operator==(const TerrainPathInputs&, const TerrainPathInputs&) = default;
};

}  // namespace kestrova::groundwave
