#pragma once

#include "cb/CBGroundWaveModel.h"
#include "cb/CBLongleyRiceModel.h"
#include "cb/CBSetup.h"
#include "engine/CoverageBand.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "geodesy/GeoCoordinate.h"

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace kestrova {

// One sample of a contact path. Heights are above sea level; `groundMeters`
// includes the (k = 4/3) earth bulge at that point, so the line of sight between
// the two radiation centres is a straight line over it. `clearanceRatio` is
// (line of sight - ground) / first Fresnel radius; NaN at the two ends, where
// the zone has no width. Plain value.
struct ContactProfilePoint {
    double distanceMeters = 0.0;
    double groundMeters = 0.0;
    double lineOfSightMeters = 0.0;
    double fresnelRadiusMeters = 0.0;
    double clearanceRatio = 0.0;
};

// The point that rises highest above the line of sight, as the terrain
// diffraction model finds it, with its own knife-edge loss. Plain value.
struct ContactObstruction {
    double distanceMeters = 0.0;
    double heightAboveLineOfSightMeters = 0.0;
    double diffractionLossDb = 0.0;

    friend bool operator==(const ContactObstruction&, const ContactObstruction&) = default;
};

// fineProfile: about every 30 m from the station to the target (at most 4000
// samples). coverageSample: the coverage run's own sample nearest to the target
// (nearest of its bearings, nearest of its sample distances) over exactly the
// profile prefix the run scores there: the CB model's run for the CB opinions,
// the Longley-Rice run (its ray read about every 30 m) for that model's.
enum class ContactSampling { fineProfile, coverageSample };

// The answer to "can the station reach that point?". Plain value: safe to copy
// between threads.
struct ContactReport {
    GeoCoordinate station;
    GeoCoordinate target;
    double distanceMeters = 0.0;  // great circle, station to target
    double bearingDegrees = 0.0;  // initial bearing, station to target
    ContactSampling sampling = ContactSampling::fineProfile;
    // The path actually scored: the target's for the fine profile, the nearest
    // coverage sample's otherwise.
    double scoredBearingDegrees = 0.0;
    double scoredDistanceMeters = 0.0;
    std::vector<ContactProfilePoint> profile;  // station first
    bool lineOfSightBlocked = false;           // the CB model's gate
    double levelDbm = 0.0;                     // the CB model's level (unused when blocked)
    std::optional<CoverageBand> band;          // nullopt: below marginal or blocked
    double diffractionLevelDbm = 0.0;          // the terrain diffraction model's level
    std::optional<ContactObstruction> mainObstruction;
    double minimumClearanceRatio = 0.0;  // least clearance / first Fresnel radius between the ends
    // The Irregular Terrain Model's opinion, with the setup's ground and climate,
    // over the fine profile (for a target nearer than 1 km, over the same bearing
    // out to the model's shortest path), or the Longley-Rice run's own sample.
    LongleyRicePrediction longleyRice;
    // The ground wave's opinion, with the setup's ground, over the same fine
    // profile (every distance its own), or the ground-wave run's own sample.
    GroundWavePrediction groundWave;
};

std::ostream& operator<<(std::ostream& out, const ContactProfilePoint& point);

// A contact that can't be checked: what() is the sentence shown to the user.
// Immutable value.
class ContactCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ContactCheckLimits {
inline constexpr double maximumDistanceMeters = 200000.0;
inline constexpr double fineSpacingMeters = 30.0;
inline constexpr int maximumSampleCount = 4000;
}  // namespace ContactCheckLimits

// Checks a contact from the station of `setup` at `parameters.location` (with the
// receiver height and gain of `parameters`, as CBSetup::siteParameters makes
// them) to `target`, scoring the point exactly as a coverage run scores it:
// CBLineOfSightModel with the antenna pattern toward the target, and beside it
// CBLongleyRiceModel with the setup's ground and climate and CBGroundWaveModel
// with its ground, whichever model the setup predicts with. Throws
// ContactCheckError for a target out of range, at the station, or beyond
// ContactCheckLimits::maximumDistanceMeters; an elevation failure propagates
// unchanged; a stop requested through `stop` throws CoverageCancelled. Safe to
// call from any thread when `elevation` is (as ElevationProviding requires).
ContactReport checkContact(const CBSetup& setup, const SiteParameters& parameters, const GeoCoordinate& target,
                           ElevationProviding& elevation, ContactSampling sampling = ContactSampling::fineProfile,
                           std::stop_token stop = {});

}  // namespace kestrova
