#pragma once

#include "engine/ElevationProviding.h"

#include <cmath>

namespace kestrova::bench {

// Smooth hills 300 ± 150 m everywhere, as a pure function of the coordinate:
// terrain with no cache, download or tile behind it.
class RollingHills final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override {
        return 300.0 + 150.0 * std::sin(at.latitude * 300.0) * std::cos(at.longitude * 250.0);
    }
};

}  // namespace kestrova::bench
