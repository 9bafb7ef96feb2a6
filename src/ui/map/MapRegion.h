#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"

#include <iosfwd>

namespace kestrova {

// A camera region: a centre and its latitude and longitude spans in degrees.
// Plain value: safe to copy between threads.
struct MapRegion {
    GeoCoordinate center;
    double latitudeSpanDegrees = 0.0;
    double longitudeSpanDegrees = 0.0;

    friend bool operator==(const MapRegion&, const MapRegion&) = default;
};

std::ostream& operator<<(std::ostream& out, const MapRegion& region);

// Camera regions of the coverage map. Pure functions: thread-safe.
namespace MapRegions {

// Centred on the result's site: the analysis diameter plus 10 % of latitude (at
// 111 km per degree), and as much ground across, widened by 1 / cos(latitude) with
// the cosine floored at 0.15 so that the span stays finite near the poles.
MapRegion framingResult(const CoverageResult& result);

// 0.3 degrees by 0.3 degrees around a site.
MapRegion aroundSite(const GeoCoordinate& site);

}  // namespace MapRegions
}  // namespace kestrova
