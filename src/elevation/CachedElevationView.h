#pragma once

#include "engine/ElevationProviding.h"

namespace kestrova {

class SRTMElevationProvider;

// Heights from the tiles a provider already holds, in memory or in its disk cache
// (a disk tile is loaded into the provider's memory cache); never downloads. A
// cell in neither cache reads as NaN; a cell the server answered 404 for reads as
// 0 m. Threads: thread-safe, as the provider it reads; holds no state of its own.
// The provider must outlive the view.
class CachedElevationView final : public ElevationProviding {
public:
    explicit CachedElevationView(SRTMElevationProvider& provider) : provider_(provider) {}

    double elevationMeters(const GeoCoordinate& at) override;

private:
    SRTMElevationProvider& provider_;
};

}  // namespace kestrova
