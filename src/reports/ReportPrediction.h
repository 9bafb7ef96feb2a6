#pragma once

#include "cb/CBSetup.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "reports/ScoredReport.h"

#include <stop_token>

namespace kestrova {

// Every model's level at the report's position, computed as the contact check
// computes it for that target (its fine profile, the report's receiving height
// when it gives one), the distance and bearing from the station, and why the
// report stays out of the figures: too near, too coarse, or the sentence of a
// check that can't be made (too far, out of range), which leaves every level
// empty. An elevation failure propagates; a stop requested through `stop`
// throws CoverageCancelled. Safe to call from any thread when `elevation` is.
ScoredReport predictReport(const CBSetup& setup, const SiteParameters& parameters, const SignalReport& report,
                           ElevationProviding& elevation, std::stop_token stop = {});

}  // namespace kestrova
