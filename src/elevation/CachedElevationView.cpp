#include "elevation/CachedElevationView.h"

#include "elevation/ElevationError.h"
#include "elevation/SRTMElevationProvider.h"

#include <cmath>
#include <limits>
#include <system_error>

namespace kestrova {

double CachedElevationView::elevationMeters(const GeoCoordinate& at) {
    constexpr double notHeld = std::numeric_limits<double>::quiet_NaN();
    if (!(std::abs(at.latitude) <= 90.0 && std::abs(at.longitude) <= 360.0)) return notHeld;
    const SRTMTileNaming::TileCorner cell = SRTMTileNaming::cellOf(at);
    if (absentCells_.contains(cell)) return notHeld;
    try {
        if (const std::optional<double> height = provider_.heldElevationMeters(at)) return *height;
    } catch (const ElevationError&) {
        // A cached file that does not decode: nothing held to show.
    } catch (const std::system_error&) {
        // A cached file that cannot be read: the same.
    }
    absentCells_.insert(cell, false);
    return notHeld;
}

}  // namespace kestrova
