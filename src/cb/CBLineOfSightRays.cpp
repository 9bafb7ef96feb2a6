#include "cb/CBLineOfSightRays.h"

#include "cb/CBLineOfSightModel.h"
#include "cb/CBRange.h"
#include "engine/SimpleLOSModel.h"

namespace kestrova {

void CBLineOfSightRays::scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                                     std::span<double> scores) const {
    const double radiated = CBLineOfSightModel::radiatedDbm(parameters);
    std::size_t lastBlocking = 0;  // no point yet
    for (std::size_t n = 1; n <= scores.size(); ++n) {
        const TerrainProfileView prefix = ray.prefix(n * stride);
        const double distance = prefix.totalDistanceMeters();
        double& score = scores[n - 1];
        // As CBLineOfSightModel::evaluate decides, in the same order.
        if (!(distance > 1.0)) {
            score = radiated;
        } else if (const auto blocking = SimpleLOSModel::blockingPoint(prefix, lastBlocking)) {
            lastBlocking = *blocking;
            score = CBLineOfSightModel::blockedScore;
        } else {
            score = radiated - CBRange::flatGroundLossDb(distance, prefix.frequencyMHz,
                                                         prefix.transmitterAntennaHeightAGL,
                                                         prefix.receiverAntennaHeightAGL);
        }
    }
}

}  // namespace kestrova
