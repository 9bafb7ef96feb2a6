#pragma once

#include "itm/ItmProfile.h"

// The terrain irregularity parameter Δh of a path.
// Pure functions: safe from any thread.
namespace kestrova::itm::TerrainIrregularity {

// Δh: the interdecile range of the profile's heights about their
// least-squares line between `fromMeters` and `toMeters` (cut to the
// profile; resampled at 35 to 245 evenly spaced points), scaled up to the
// range an unlimited stretch of such terrain would show. 0 when the stretch
// spans under two intervals.
// Allocates nothing: the resampled heights live on the stack.
double irregularityMeters(const ItmProfile& profile, double fromMeters, double toMeters);

}  // namespace kestrova::itm::TerrainIrregularity
