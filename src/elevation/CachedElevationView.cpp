#include "elevation/CachedElevationView.h"

#include "elevation/ElevationError.h"
#include "elevation/SRTMElevationProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace kestrova {

namespace {

constexpr double notHeld = std::numeric_limits<double>::quiet_NaN();

bool isPosition(double latitude, double longitude) { return std::abs(latitude) <= 90.0 && std::abs(longitude) <= 360.0; }

}  // namespace

double CachedElevationView::elevationMeters(const GeoCoordinate& at) {
    double meters = notHeld;
    elevationsAlongParallel(at.latitude, std::span(&at.longitude, 1), std::span(&meters, 1));
    return meters;
}

void CachedElevationView::elevationsAlongParallel(double latitude, std::span<const double> longitudes,
                                                  std::span<double> meters) {
    using Kind = SRTMElevationProvider::HeldCell::Kind;
    std::size_t i = 0;
    const std::size_t count = std::min(longitudes.size(), meters.size());
    while (i < count) {
        if (!isPosition(latitude, longitudes[i])) {
            meters[i++] = notHeld;
            continue;
        }
        // One lookup for the run of longitudes in the same cell.
        const SRTMTileNaming::TileCorner cell = SRTMTileNaming::cellOf({latitude, longitudes[i]});
        SRTMElevationProvider::HeldCell held;
        if (!absentCells_.contains(cell)) {
            try {
                held = provider_.heldCell(cell);
            } catch (const ElevationError&) {
                // A cached file that does not decode: nothing held to show.
            } catch (const std::system_error&) {
                // A cached file that cannot be read: the same.
            }
            if (held.kind == Kind::absent) absentCells_.insert(cell, false);
        }
        for (; i < count && isPosition(latitude, longitudes[i]) &&
               SRTMTileNaming::cellOf({latitude, longitudes[i]}) == cell;
             ++i) {
            meters[i] = held.kind == Kind::tile ? held.tile->interpolatedElevation(latitude, longitudes[i])
                        : held.kind == Kind::sea ? 0.0
                                                 : notHeld;
        }
    }
}

}  // namespace kestrova
