#pragma once

#include "cb/CBPolarization.h"
#include "cb/CBPredictionSettings.h"
#include "engine/RayModel.h"
#include "engine/SiteParameters.h"
#include "engine/TerrainProfile.h"
#include "groundwave/GroundWaveError.h"
#include "groundwave/TerrainPathInputs.h"
#include "groundwave/TerrainPathResult.h"

#include <cstddef>
#include <limits>
#include <span>

namespace kestrova {

// One receiver scored with the ground wave as Kestrova scores it. Plain value:
// safe to copy between threads.
struct GroundWavePrediction {
    // Basic transmission loss between isotropic antennas, dB; NaN when the method refused the path.
    double lossDb = std::numeric_limits<double>::quiet_NaN();
    // CBLineOfSightModel::radiatedDbm less the loss; CBGroundWaveModel::refusedScore when refused.
    double levelDbm = 0.0;
    double receiverDistanceMeters = 0.0;
    groundwave::TerrainPathResult path;
};

// The CB station scored in dBm with the ground wave of ITU-R P.368 over the
// terrain from the radiation centre to the receiver (groundwave/TerrainPath.h):
// the antenna's polarization, the settings' ground, N_0 301 and the path's
// own height for N_s. The level is formed as the CB model forms it
// (CBLineOfSightModel::radiatedDbm), as for CBLongleyRiceModel. The method
// needs no shortest path: every sample from the first on is its own prefix.
// A path it refuses (a frequency above 30 MHz, say) scores refusedScore,
// below every band.
//
// Immutable: safe to share between threads.
class CBGroundWaveModel final : public RayModel {
public:
    // The rays are read as Longley-Rice's are: about every 30 m.
    static constexpr double terrainSpacingMeters = 30.0;
    static constexpr double refusedScore = -200.0;

    CBGroundWaveModel(CBPolarization antennaPolarization, const CBPredictionSettings& settings);

    // The receiver at point `receiverIndex` of a ray (heights from the
    // transmitter at equal intervals) for the site and receiver of `parameters`.
    GroundWavePrediction predict(std::span<const double> rayElevationsMeters, double intervalMeters,
                                 std::size_t receiverIndex, const SiteParameters& parameters) const;

    // Levels of a ray's samples, each over the prefix ending there, the ray prepared once.
    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override;

    // The method's inputs for the site and receiver of `parameters`.
    groundwave::TerrainPathInputs pathInputs(const SiteParameters& parameters) const;
    // The first input the method would refuse whatever the terrain, or GroundWaveError::none.
    groundwave::GroundWaveError inputError(const SiteParameters& parameters) const;

    // The level for a prediction of the method.
    static double levelDbm(const groundwave::TerrainPathResult& path, const SiteParameters& parameters);

private:
    groundwave::TerrainPathInputs base_;
};

}  // namespace kestrova
