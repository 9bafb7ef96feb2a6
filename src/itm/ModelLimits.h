#pragma once

#include "itm/ItmError.h"
#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"
#include "itm/ItmWarnings.h"
#include "itm/PathParameters.h"

// The model's limits: hard limits give an error (the model refuses the
// path), softer ones a warning. Pure functions: safe from any thread.
namespace kestrova::itm::ModelLimits {

// Checks what the caller gave, before anything is computed from it. Returns
// the first error found; adds the warnings the inputs deserve.
ItmError checkInputs(const ItmParameters& parameters, const ItmProfile& profile, ItmWarnings& warnings);

// The two halves of checkInputs: the parameters (their error, and their
// warnings when there is none) and then the profile.
ItmError checkParameters(const ItmParameters& parameters, ItmWarnings& warnings);
ItmError checkProfile(const ItmProfile& profile);

// Checks what the model derived from the path: refractivity, earth
// curvature, ground impedance, distance and horizons.
ItmError checkPath(const PathParameters& path, double distanceMeters, ItmWarnings& warnings);

}  // namespace kestrova::itm::ModelLimits
