#pragma once

#include "engine/CoverageResult.h"
#include "session/CoverageSector.h"

#include <vector>

// Turns a coverage result into wedge polygons for the map. Pure: thread-safe.
namespace kestrova::SectorPolygonBuilder {

// One wedge per band and bearing step (the last step wraps round to the first
// sample), reaching from the station out to the band's boundary at both ends of
// the step. Ordered by ascending strength, stably, so the strongest band is drawn
// last. Fewer than two samples or no bands give no wedges.
std::vector<CoverageSector> buildSectors(const CoverageResult& result);

}  // namespace kestrova::SectorPolygonBuilder
