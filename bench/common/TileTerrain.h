#pragma once

#include "elevation/ElevationTile.h"
#include "engine/ElevationProviding.h"

#include <utility>

namespace kestrova::bench {

// The heights of one tile held in memory, read without a provider's cache or
// lock: a workload that measures the model, not the terrain's reading.
class TileTerrain final : public ElevationProviding {
public:
    explicit TileTerrain(ElevationTile tile) : tile_(std::move(tile)) {}
    double elevationMeters(const GeoCoordinate& at) override {
        return tile_.interpolatedElevation(at.latitude, at.longitude);
    }

private:
    ElevationTile tile_;
};

}  // namespace kestrova::bench
