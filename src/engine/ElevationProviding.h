#pragma once

#include "geodesy/GeoCoordinate.h"

namespace kestrova {

// Ground elevation in metres above sea level. Implementations must be safe to
// call from many threads at once; the call blocks while data is fetched and
// throws on failure (the exception passes unchanged through the engine).
class ElevationProviding {
public:
    virtual ~ElevationProviding() = default;
    virtual double elevationMeters(const GeoCoordinate& at) = 0;
};

}  // namespace kestrova
