#pragma once

#include "engine/CoverageResult.h"

#include <string>

// The coverage wedges as a KML document, for Google Earth. Pure function: thread-safe.
namespace kestrova::SectorKML {

// One Placemark per wedge of SectorPolygonBuilder::buildSectors, in its drawing
// order, named by the wedge id, described by the band's label and filled with
// the band's colour and opacity (no outline), then a Placemark "CB station" at
// the station. Rings are closed and run counter-clockwise, "lon,lat,0" each.
// Throws std::domain_error for a non-finite coordinate.
std::string make(const CoverageResult& result);

// `text` with &, <, >, " and ' written as XML entities.
std::string escaped(const std::string& text);

}  // namespace kestrova::SectorKML
