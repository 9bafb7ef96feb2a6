#pragma once

#include "groundwave/GroundWaveError.h"
#include "groundwave/GroundWaveResult.h"

#include <iosfwd>
#include <limits>

namespace kestrova::groundwave {

// One terrain path's prediction and the terms it is made of. With an error
// every number is NaN. Plain value: safe to copy and to share between threads.
struct TerrainPathResult {
    // Basic transmission loss between isotropic antennas, dB (the convention of GroundWaveResult::lossDb).
    double lossDb = std::numeric_limits<double>::quiet_NaN();
    double freeSpaceLossDb = std::numeric_limits<double>::quiet_NaN();
    // The smooth-earth ground wave's loss for the effective heights, as an
    // excess over free space (below 0 near the station, where the ground's
    // reflection adds to the direct wave).
    double smoothEarthExcessDb = std::numeric_limits<double>::quiet_NaN();
    // Bullington's diffraction over the real profile and over the smooth earth.
    double terrainBullingtonDb = std::numeric_limits<double>::quiet_NaN();
    double smoothBullingtonDb = std::numeric_limits<double>::quiet_NaN();
    // The antennas' heights above the path's smooth surface.
    double transmitterEffectiveHeightMeters = std::numeric_limits<double>::quiet_NaN();
    double receiverEffectiveHeightMeters = std::numeric_limits<double>::quiet_NaN();
    double surfaceRefractivityNUnits = std::numeric_limits<double>::quiet_NaN();  // N_s
    double distanceKm = std::numeric_limits<double>::quiet_NaN();
    // An effective height above the smooth-earth method's 50 m (TerrainPath.h).
    bool aboveHeightRange = false;
    GroundWaveMethod method = GroundWaveMethod::flatEarthWithCurvatureCorrection;
    GroundWaveError error = GroundWaveError::none;

    bool ok() const { return error == GroundWaveError::none; }
};

std::ostream& operator<<(std::ostream& out, const TerrainPathResult& result);

}  // namespace kestrova::groundwave
