#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"
#include "itm/ItmResult.h"
#include "itm/PreparedParameters.h"

#include <span>

// The Irregular Terrain Model (Longley–Rice, version 1.2.2) in its
// point-to-point mode. Pure functions: safe from any thread.
namespace kestrova::itm {

// Basic transmission loss over `profile` at the quantiles of `parameters`.
// Errors come back in the result, never as exceptions. (RayPredictor gives
// the same results over the prefixes of one ray, sharing work between them.)
ItmResult predictPointToPoint(const ItmProfile& profile, const ItmParameters& parameters);

// What predictPointToPoint and RayPredictor both run: the prediction over
// `profile` whose parameters are prepared and whose check found
// `profileError` (ModelLimits::checkProfile), with at least one fewer
// reciprocal sample distances than it has intervals (as
// HorizonSearch::reciprocalDistances gives them). Allocates nothing.
ItmResult predictPrepared(const ItmProfile& profile, const PreparedParameters& prepared, ItmError profileError,
                          std::span<const double> reciprocals);

// Free-space basic transmission loss, dB.
double freeSpaceLossDb(double distanceMeters, double frequencyMHz);

}  // namespace kestrova::itm
