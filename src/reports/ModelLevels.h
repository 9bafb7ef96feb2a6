#pragma once

#include "base/RawValue.h"
#include "cb/CBPredictionModel.h"
#include "cb/ContactCheck.h"

#include <array>
#include <cstddef>
#include <optional>

namespace kestrova {

// Every prediction model's level at one place, in the order of
// allCases<CBPredictionModel>(); none where the model gives no level (a blocked
// CB path, a path Longley-Rice refuses). Plain value.
using ModelLevels = std::array<std::optional<double>, RawValueCases<CBPredictionModel>::cases.size()>;

// The place of `model` in a ModelLevels. Pure: thread-safe.
std::size_t modelIndex(CBPredictionModel model);

// The level `model` predicts at a contact check's target, in dBm, exactly as the
// contact report prints it; none where it gives no level. The one place that
// knows which part of a ContactReport holds which model's opinion. Pure:
// thread-safe.
std::optional<double> modelLevelDbm(const ContactReport& report, CBPredictionModel model);

// Every model's level at the target, from modelLevelDbm.
ModelLevels modelLevels(const ContactReport& report);

}  // namespace kestrova
