#include "cb/CBLineOfSightModel.h"

#include "cb/CBRange.h"
#include "engine/SimpleLOSModel.h"

#include <cmath>

namespace kestrova {

double CBLineOfSightModel::evaluate(TerrainProfileView profile, const SiteParameters& parameters) const {
    const double distance = profile.totalDistanceMeters();
    // The power is deliberately not floored here: 0 W gives minus infinity.
    const double radiatedDbm = 10.0 * std::log10(parameters.transmitPowerWatts * 1000.0) + parameters.antennaGainDbi
                               + parameters.receiverAntennaGainDbi;
    if (!(distance > 1.0)) return radiatedDbm;
    if (!(SimpleLOSModel::clearancePercent(profile) >= 0.0)) return blockedScore;
    return radiatedDbm - CBRange::flatGroundLossDb(distance, profile.frequencyMHz,
                                                   profile.transmitterAntennaHeightAGL,
                                                   profile.receiverAntennaHeightAGL);
}

double CBLineOfSightModel::receivedDbm(double eirpDbm, double receiverGainDbi, double distanceMeters,
                                       double frequencyMHz, double transmitterHeightMeters,
                                       double receiverHeightMeters) {
    return (eirpDbm + receiverGainDbi)
           - CBRange::flatGroundLossDb(distanceMeters, frequencyMHz, transmitterHeightMeters, receiverHeightMeters);
}

}  // namespace kestrova
