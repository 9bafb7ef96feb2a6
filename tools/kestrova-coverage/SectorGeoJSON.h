#pragma once

#include "engine/CoverageResult.h"

#include <string>

// The coverage wedges as a GeoJSON file. Pure function: thread-safe.
namespace kestrova::SectorGeoJSON {

// A FeatureCollection: one Polygon feature per wedge of
// SectorPolygonBuilder::buildSectors, in its drawing order (weakest band first),
// with the properties "id", "bandId", "label" (the band's label), "strength",
// "fill" (#rrggbb) and "fill-opacity"; then a Point feature for the station
// (property "label": "CB station"). Positions are [longitude, latitude]; every
// ring is closed and runs counter-clockwise. Numbers are the shortest text that
// reads back to the same double. Throws std::domain_error for a non-finite
// coordinate and nlohmann::json::exception for a text that is not UTF-8.
std::string make(const CoverageResult& result);

}  // namespace kestrova::SectorGeoJSON
