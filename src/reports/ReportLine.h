#pragma once

#include "cb/CBPredictionModel.h"
#include "geodesy/UnitSystem.h"
#include "reports/ScoredReport.h"

#include <string>

namespace kestrova {

// One report in a line for the map: what was observed, what `model` predicted
// there and how far it lies, e.g. "S7 observed · -82.4 dBm predicted
// (Longley–Rice) · 11.2 km"; "not heard", "no level" and the reason a report
// is left out of the figures where they apply. Distances in `units`. Pure,
// locale-free: thread-safe.
std::string reportLine(const ScoredReport& report, CBPredictionModel model, UnitSystem units);

// The model's name without its parenthesis: "Longley–Rice", "CB line of sight".
std::string shortModelName(CBPredictionModel model);

}  // namespace kestrova
