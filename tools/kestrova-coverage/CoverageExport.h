#pragma once

#include "engine/CoverageResult.h"

#include <string>
#include <string_view>
#include <vector>

// Coverage results as files for other programs. Pure functions: thread-safe.
namespace kestrova::CoverageExport {

// A GeoJSON FeatureCollection: one Polygon per map wedge (closed ring,
// [lon, lat], counter-clockwise) with the properties id, bandId, label,
// strength, fill (#rrggbb) and fill-opacity, then a Point for the station.
// Written compactly; throws std::domain_error when a coordinate is not finite.
std::string geoJSON(const CoverageResult& result, std::string_view stationLabel);

// A KML document with one style per band and one placemark per map wedge (closed
// outer ring, counter-clockwise), then the station placemark.
std::string kml(const CoverageResult& result, std::string_view stationLabel);

// One row per bearing in bearing order: "bearing", then one column per band id,
// strongest band first, holding the boundary in metres as the shortest text that
// reads back to the same double.
std::string csv(const CoverageResult& result);

// The ring's vertices in counter-clockwise order in the lon/lat plane (the order
// both formats ask of outer rings), keeping its first vertex first.
std::vector<GeoCoordinate> counterClockwise(std::vector<GeoCoordinate> ring);

// "#rrggbb", each component 0...1 clamped and rounded to 0...255.
std::string hexColor(double r, double g, double b);

}  // namespace kestrova::CoverageExport
