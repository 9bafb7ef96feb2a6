#pragma once

#include "cb/CBPolarization.h"
#include "cb/CBPredictionSettings.h"
#include "engine/RayModel.h"
#include "engine/SiteParameters.h"
#include "engine/TerrainProfile.h"
#include "itm/ItmError.h"
#include "itm/ItmParameters.h"
#include "itm/ItmResult.h"

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace kestrova {

// One receiver scored with the Irregular Terrain Model as Kestrova scores it.
// Plain value: safe to copy between threads.
struct LongleyRicePrediction {
    // Basic transmission loss, dB; NaN when the model refused the path.
    double lossDb = std::numeric_limits<double>::quiet_NaN();
    // CBLineOfSightModel::radiatedDbm less the loss; CBLongleyRiceModel::refusedScore when refused.
    double levelDbm = 0.0;
    double receiverDistanceMeters = 0.0;
    // The length of the path the model was given: the receiver's distance, or
    // about 1 km, the model's shortest path, for a nearer receiver.
    double modelDistanceMeters = 0.0;
    itm::ItmResult itm;

    bool atModelMinimum() const { return modelDistanceMeters > receiverDistanceMeters; }
};

// The CB station scored in dBm with the Irregular Terrain Model (Longley-Rice
// 1.2.2, point-to-point): the median loss (50 % time, locations and situations,
// variability mode 12) over the terrain from the radiation centre to the
// receiver, with the antenna's polarization and the settings' ground, climate
// and N_0. The level is formed as the CB model forms it (CBLineOfSightModel::
// radiatedDbm). It lives here, beside the CB model, so that the engine stays
// free of any one model and the model library free of Kestrova's records.
//
// Nearer than 1 km the model has no answer. A receiver there takes the loss the
// model gives over the first kilometre of the same ray (the shortest path it
// takes): it sees the terrain close to the station, joins the farther samples
// without a step, and over open ground errs toward more loss, never less. A path
// the model refuses (a ray shorter than 1 km, an antenna below 0.5 m) scores
// refusedScore, below every band.
//
// Immutable: safe to share between threads.
class CBLongleyRiceModel final : public RayModel {
public:
    // About the spacing of one-arc-second terrain (30.9 m north-south); the same as a contact check's fine profile.
    static constexpr double terrainSpacingMeters = 30.0;
    // The model's own shortest path.
    static constexpr double minimumDistanceMeters = 1000.0;
    static constexpr double refusedScore = -200.0;

    CBLongleyRiceModel(CBPolarization antennaPolarization, const CBPredictionSettings& settings);

    // The receiver at point `receiverIndex` of a ray (heights from the transmitter
    // at equal intervals) for the site and receiver of `parameters`; nearer than
    // 1 km, at the ray's first point 1 km out or beyond. Allocates nothing.
    LongleyRicePrediction predict(std::span<const double> rayElevationsMeters, double intervalMeters,
                                  std::size_t receiverIndex, const SiteParameters& parameters) const;

    // Levels of a ray's samples: the ray's heights are read once, and each sample
    // is predicted over the prefix ending there (or at 1 km).
    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override;

    // The model's inputs for the site and receiver of `parameters`.
    itm::ItmParameters itmParameters(const SiteParameters& parameters) const;
    // The first input the model would refuse whatever the terrain (an antenna
    // below 0.5 m, say), or ItmError::none.
    itm::ItmError inputError(const SiteParameters& parameters) const;

    // How many intervals of a ray the model is given for a receiver
    // `receiverIntervals` out: as many, or, nearer than the model's shortest
    // path, the fewest that reach it, at most the ray's `rayIntervals` (a ray
    // that ends sooner is the model's to refuse). Pure: thread-safe.
    static std::size_t modelIntervals(std::size_t receiverIntervals, double intervalMeters, std::size_t rayIntervals);

    // A profile's heights and its interval, as `predict` takes them.
    static std::vector<double> elevations(TerrainProfileView profile);
    static double intervalMeters(TerrainProfileView profile);

private:
    itm::ItmParameters base_;
};

}  // namespace kestrova
