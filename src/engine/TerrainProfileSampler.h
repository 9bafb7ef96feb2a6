#pragma once

#include "engine/ElevationProviding.h"
#include "engine/TerrainProfile.h"

#include <memory>
#include <stop_token>

namespace kestrova {

// Builds a terrain profile along one great-circle path by asking an elevation
// source for every sample. Immutable: safe to share between threads as long as
// the elevation source is (which ElevationProviding requires).
class TerrainProfileSampler {
public:
    explicit TerrainProfileSampler(std::shared_ptr<ElevationProviding> elevationProvider);

    // `sampleCount` >= 2 samples, both ends included, evenly spaced out to
    // `distanceMeters`, read from the source in one request. An elevation failure
    // propagates unchanged. A stop requested through `stop` before or during the
    // request throws Stopped once it returns; a sample still waiting for its data
    // (a download) gives up at once, with the source's CoverageCancelled.
    TerrainProfile sampleProfile(const GeoCoordinate& origin, double bearingDegrees, double distanceMeters,
                                 int sampleCount, double transmitterAntennaHeightAGL,
                                 double receiverAntennaHeightAGL, double frequencyMHz,
                                 std::stop_token stop = {}) const;

    struct Stopped {};

    const std::shared_ptr<ElevationProviding>& elevationProvider() const { return elevationProvider_; }

private:
    std::shared_ptr<ElevationProviding> elevationProvider_;
};

}  // namespace kestrova
