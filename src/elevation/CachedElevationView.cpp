#include "elevation/CachedElevationView.h"

#include "elevation/SRTMElevationProvider.h"

#include <limits>

namespace kestrova {

double CachedElevationView::elevationMeters(const GeoCoordinate&) {
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kestrova
