#pragma once

#include "engine/CoverageBand.h"
#include "engine/PropagationModelType.h"

#include <string_view>
#include <vector>

// The engine's built-in models described for display, with the band table that
// goes with each. Constant data and pure functions: thread-safe.
namespace kestrova {

std::string_view displayName(PropagationModelType type);
// The colour family of the type's bands.
std::string_view colorRampName(PropagationModelType type);
// One paragraph describing the model.
std::string_view summary(PropagationModelType type);
// A fresh list each call, ascending by strength, in the units of the type's model.
std::vector<CoverageBand> bands(PropagationModelType type);

}  // namespace kestrova
