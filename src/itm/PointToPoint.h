#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"
#include "itm/SampleDistances.h"
#include "itm/ItmResult.h"
#include "itm/PreparedParameters.h"


// The Irregular Terrain Model (Longley–Rice, version 1.2.2) in its
// point-to-point mode. Pure functions: safe from any thread.
//
// The constants are those of the 1.2.2 FORTRAN, which reproduce the ITS
// tables: 3.14, 1.57 and 2.4649 for the two-ray phase, 376.62 σ / k for the
// ground's permittivity, 4.343 ln for decibels. The later C++ reference uses
// π and 18000 σ / f instead; the two agree to 0.04 dB at 27 MHz and differ by
// up to 4.6 dB only near two-ray nulls at higher frequencies.
namespace kestrova::itm {

// Basic transmission loss over `profile` at the quantiles of `parameters`.
// Errors come back in the result, never as exceptions. (RayPredictor gives
// the same results over the prefixes of one ray, sharing work between them.)
ItmResult predictPointToPoint(const ItmProfile& profile, const ItmParameters& parameters);

// What predictPointToPoint and RayPredictor both run: the prediction over
// `profile` whose parameters are prepared and whose check found
// `profileError` (ModelLimits::checkProfile), with the sample distances for
// its interval, at least one fewer than it has intervals. Allocates nothing.
ItmResult predictPrepared(const ItmProfile& profile, const PreparedParameters& prepared, ItmError profileError,
                          const SampleDistances& distances);

// Free-space basic transmission loss, dB.
double freeSpaceLossDb(double distanceMeters, double frequencyMHz);

}  // namespace kestrova::itm
