#include "ui/map/MapRegion.h"

#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const MapRegion& region) {
    return out << "MapRegion{" << region.center << ", lat span " << region.latitudeSpanDegrees << ", lon span "
               << region.longitudeSpanDegrees << "}";
}

namespace MapRegions {

MapRegion framingResult(const CoverageResult& result) {
    constexpr double metersPerDegreeOfLatitude = 111000.0;
    const GeoCoordinate site = result.siteParameters.location;
    const double latitudeSpan = result.siteParameters.maxAnalysisRangeKm * 1000.0 * 2.2 / metersPerDegreeOfLatitude;
    const double cosine = std::max(0.15, std::cos(GeoMath::degreesToRadians(site.latitude)));
    return MapRegion{site, latitudeSpan, latitudeSpan / cosine};
}

MapRegion aroundSite(const GeoCoordinate& site) { return MapRegion{site, 0.3, 0.3}; }

}  // namespace MapRegions
}  // namespace kestrova
