#pragma once

#include "cb/CBBandPlan.h"
#include "cb/CBChannel.h"
#include "cb/CBPowerMode.h"

#include <optional>
#include <string>

// The notices of a station's power and mode under its band plan. They inform;
// they never stop a run. Pure functions: thread-safe.
namespace kestrova {

// "10 W is above the CEPT CB limit of 4 W (AM/FM)." when `watts` exceeds the
// plan's limit for the power type's emissions that the channel allows; the US
// plan gives the FCC sentence of limitWarning(mode, watts). Nothing at or below
// the limit, for `custom`, or when the channel allows none of the emissions.
std::optional<std::string> limitWarning(CBBandPlan plan, const CBChannel& channel, CBPowerMode mode, double watts);

// The plan's limits as the power section states them: "FCC Part 95 limits: 4 W
// carrier (AM/FM), 12 W PEP (SSB).", "Australian limits: 4 W (AM), 12 W PEP (SSB).";
// the emissions are those the plan allows on any of its channels.
std::string limitsSentence(CBBandPlan plan);

// "AM is not allowed on German channel 41: FM only." when the power type stands
// for an emission the channel does not allow; nothing otherwise.
std::optional<std::string> modeWarning(CBBandPlan plan, const CBChannel& channel, CBPowerMode mode);

}  // namespace kestrova
