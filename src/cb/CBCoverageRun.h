#pragma once

#include "cb/CBSetup.h"
#include "engine/CoverageCalculator.h"
#include "engine/CoverageResult.h"
#include "engine/SiteParameters.h"

#include <stop_token>

namespace kestrova {

// One CB coverage run, as the window and the command make it: `calculator`'s fan
// scored with the setup's prediction model (CBLineOfSightModel, or
// CBLongleyRiceModel or CBGroundWaveModel over rays read about every 30 m), the three CB bands and the
// setup's azimuth pattern as the per-bearing gain offset. `parameters` are the setup's own site parameters
// (CBSetup::siteParameters). Fails, is cancelled and reports progress as
// CoverageCalculator::computeCoverage does. Safe to call from any thread.
CoverageResult runCBCoverage(const CoverageCalculator& calculator, const CBSetup& setup,
                             const SiteParameters& parameters, const CoverageCalculator::Progress& progress = {},
                             std::stop_token stop = {});

}  // namespace kestrova
