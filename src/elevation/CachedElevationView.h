#pragma once

#include "elevation/ConcurrentCellSet.h"
#include "engine/ElevationProviding.h"

namespace kestrova {

class SRTMElevationProvider;

// Heights from the tiles a provider already holds, in memory or in its disk cache
// (a disk tile is loaded into the provider's memory cache); never downloads. A
// cell in neither cache reads as NaN, and so does a cell whose cached file cannot
// be read or decoded, or a non-finite coordinate; a cell the server answered 404
// for reads as 0 m. A row along a parallel takes each cell's tile once and reads
// it without locking. The view remembers the cells it found absent, so make one
// per picture: a cell downloaded later shows in the next view.
// Threads: thread-safe (the provider is a monitor; the remembered cells are a
// lock-free set). The provider must outlive the view.
class CachedElevationView final : public ElevationProviding {
public:
    explicit CachedElevationView(SRTMElevationProvider& provider) : provider_(provider) {}

    double elevationMeters(const GeoCoordinate& at) override;
    void elevationsAlongParallel(double latitude, std::span<const double> longitudes, std::span<double> meters) override;

private:
    SRTMElevationProvider& provider_;
    ConcurrentCellSet absentCells_;
};

}  // namespace kestrova
